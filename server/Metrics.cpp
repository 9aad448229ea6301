// The metrics' text.
#include "server/Metrics.h"

#include <sstream>

namespace voxserver {

// Counts answered requests and their times by route, and gives them out as totals or as Prometheus
// text. Each observation updates both maps under one mutex, so a route found in one is in the
// other, and the readers take the same lock to see them agree. Histogram counts are stored already
// cumulative, so neither reader has to add buckets up.
void Metrics::observe(const std::string& route, int status, double seconds) {
    std::lock_guard lock(m_);
    ++requests_[{route, status}];
    Histogram& h = latency_[route];
    // A time raises each bucket whose bound is not below it: with bounds 0.1 and 0.5, 0.3 raises
    // only the second. A time over the last bound shows in count alone.
    for (size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) ++h.counts[i];
    ++h.count;
    h.sum += seconds;
}

std::vector<Metrics::RouteTotals> Metrics::totals() const {
    std::lock_guard lock(m_);
    std::vector<RouteTotals> out;
    for (const auto& [route, h] : latency_) {
        RouteTotals t;
        t.route = route;
        t.bounds.assign(kBuckets.begin(), kBuckets.end());
        t.cumulative.assign(h.counts.begin(), h.counts.end());
        // The total stands for the unbounded last bucket, so cumulative is one longer than bounds.
        t.cumulative.push_back(h.count);
        // Keys sort by route, then status, so one route's entries are adjacent and start here.
        // With 200 seen 7 times and 503 twice, requests is 9 and errors 2.
        for (auto it = requests_.lower_bound({route, 0});
             it != requests_.end() && it->first.first == route; ++it) {
            t.requests += it->second;
            if (it->first.second >= 500) t.errors += it->second;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Calls indexErrors with the mutex held, so that callback must not come back into this object's
// locking methods.
std::string Metrics::text(const std::function<std::uint64_t()>& indexErrors) const {
    std::ostringstream o;
    std::lock_guard lock(m_);
    o << "# HELP vox_requests_total Requests answered, by route and status.\n"
         "# TYPE vox_requests_total counter\n";
    for (const auto& [key, n] : requests_)
        o << "vox_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} "
          << n << "\n";
    o << "# HELP vox_request_seconds Time to answer, by route.\n"
         "# TYPE vox_request_seconds histogram\n";
    for (const auto& [route, h] : latency_) {
        for (size_t i = 0; i < kBuckets.size(); ++i)
            o << "vox_request_seconds_bucket{route=\"" << route << "\",le=\"" << kBuckets[i]
              << "\"} " << h.counts[i] << "\n";
        o << "vox_request_seconds_bucket{route=\"" << route << "\",le=\"+Inf\"} " << h.count << "\n"
          << "vox_request_seconds_sum{route=\"" << route << "\"} " << h.sum << "\n"
          << "vox_request_seconds_count{route=\"" << route << "\"} " << h.count << "\n";
    }
    o << "# HELP vox_db_errors_total Database calls that failed.\n# TYPE vox_db_errors_total "
         "counter\n"
      << "vox_db_errors_total " << dbErrors.load() << "\n"
      << "# HELP vox_index_errors_total Rank index calls that failed.\n"
         "# TYPE vox_index_errors_total counter\n"
      << "vox_index_errors_total " << indexErrors() << "\n"
      << "# HELP vox_index_rebuilds_total Rank index rebuilds finished by this process.\n"
         "# TYPE vox_index_rebuilds_total counter\n"
      << "vox_index_rebuilds_total " << indexRebuilds.load() << "\n"
      << "# HELP vox_rejected_connections_total Connections refused over the cap.\n"
         "# TYPE vox_rejected_connections_total counter\n"
      << "vox_rejected_connections_total " << rejectedConnections.load() << "\n"
      << "# HELP vox_rate_limited_total Requests refused by the per-player limit.\n"
         "# TYPE vox_rate_limited_total counter\n"
      << "vox_rate_limited_total " << rateLimited.load() << "\n";
    return o.str();
}

}  // namespace voxserver
