// Rates and quantiles for the health page from two readings of the server's metrics.
#include "server/console/Metrics.h"

#include <algorithm>
#include <map>

namespace voxserver::console {

// Turns cumulative histogram counts into counts per bucket, and two readings of the counters into
// each route's request rate, error share and p99 for the time between them. The quantile and the
// comparison expect counts per bucket, so cumulative ones must be converted first. Nothing is kept
// between calls; the caller holds the earlier reading.
std::vector<std::uint64_t> perBucket(const std::vector<std::uint64_t>& cumulative) {
    std::vector<std::uint64_t> out;
    std::uint64_t below = 0;
    for (std::uint64_t c : cumulative) {
        // Cumulative 5, 8, 8, 10 become 5, 3, 0, 2; a count below its predecessor gives 0 instead
        // of wrapping round.
        out.push_back(c >= below ? c - below : 0);
        below = std::max(below, c);
    }
    return out;
}

double histogramQuantile(const std::vector<double>& bounds,
                         const std::vector<std::uint64_t>& counts, double q) {
    std::uint64_t total = 0;
    for (auto c : counts) total += c;
    if (total == 0 || bounds.empty()) return 0;
    double rank = q * static_cast<double>(total);
    std::uint64_t below = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Skipping empty buckets keeps the division below from dividing by zero, even at rank 0.
        if (static_cast<double>(below + counts[i]) >= rank && counts[i] > 0) {
            if (i >= bounds.size()) return bounds.back();
            double lower = i == 0 ? 0.0 : bounds[i - 1];
            // With bounds 0.1 and 0.2, counts 50, 50, 0 and q 0.99, the rank is 99, 49 of the
            // second bucket's 50, which gives 0.198.
            double within = (rank - static_cast<double>(below)) / static_cast<double>(counts[i]);
            return lower + (bounds[i] - lower) * within;
        }
        below += counts[i];
    }
    return bounds.back();
}

std::vector<RouteHealth> healthBetween(const std::vector<RouteMetrics>& before,
                                       const std::vector<RouteMetrics>& after, double seconds) {
    std::map<std::string, const RouteMetrics*> earlier;
    for (const auto& m : before) earlier[m.route] = &m;
    std::vector<RouteHealth> out;
    for (const auto& now : after) {
        RouteHealth h;
        h.route = now.route;
        const RouteMetrics* then = earlier.count(now.route) ? earlier[now.route] : nullptr;
        // A counter below its earlier value is taken as restarted, so its whole new value counts:
        // 100, then 7, gives 7.
        auto minus = [](std::uint64_t a, std::uint64_t b) { return a >= b ? a - b : a; };
        std::uint64_t requests = then ? minus(now.requests, then->requests) : now.requests;
        std::uint64_t errors = then ? minus(now.errors, then->errors) : now.errors;
        std::vector<std::uint64_t> counts = now.counts;
        // Buckets are subtracted only if both readings have the same bounds; otherwise the later
        // counts are used whole.
        if (then && then->counts.size() == counts.size() && then->bounds == now.bounds)
            for (std::size_t i = 0; i < counts.size(); ++i)
                counts[i] = minus(counts[i], then->counts[i]);
        h.requests = requests;
        h.perSecond = seconds > 0 ? static_cast<double>(requests) / seconds : 0;
        h.errorRate = requests ? static_cast<double>(errors) / static_cast<double>(requests) : 0;
        h.p99 = histogramQuantile(now.bounds, counts, 0.99);
        out.push_back(h);
    }
    return out;
}

}  // namespace voxserver::console
