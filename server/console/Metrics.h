// What the health page reads of the server's own metrics: per route, the requests and errors
// counted since start and the latency histogram. The page shows rates over the time between two
// readings, so a burst shows while it lasts instead of melting into the whole day.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace voxserver::console {

struct RouteMetrics {
    std::string route;                  // "POST /v1/leaderboards/{board}/records"
    std::uint64_t requests = 0;         // since start
    std::uint64_t errors = 0;           // answers 5xx since start
    std::vector<double> bounds;         // upper bounds of the latency buckets, seconds, ascending
    std::vector<std::uint64_t> counts;  // per bucket (not cumulative); one more for +Inf
};

class MetricsSource {
  public:
    virtual ~MetricsSource() = default;
    virtual std::vector<RouteMetrics> readMetrics() = 0;
};

// Counts per bucket from cumulative ones (Prometheus' form: each bound counts every request at
// or under it, the last the total), the last bucket holding those over the largest bound.
std::vector<std::uint64_t> perBucket(const std::vector<std::uint64_t>& cumulative);

// Per route over a window: requests a second, the share of 5xx answers, the p99 latency in
// seconds (interpolated within its bucket; 0 with no requests).
struct RouteHealth {
    std::string route;
    double perSecond = 0;
    double errorRate = 0;
    double p99 = 0;
    std::uint64_t requests = 0;
};

// The health between two readings taken `seconds` apart (the earlier may lack new routes).
std::vector<RouteHealth> healthBetween(const std::vector<RouteMetrics>& before,
                                       const std::vector<RouteMetrics>& after, double seconds);

// The q-quantile of a histogram (counts per bucket, last for +Inf), interpolated linearly within
// the bucket it falls in; the last finite bound when it falls in +Inf.
double histogramQuantile(const std::vector<double>& bounds,
                         const std::vector<std::uint64_t>& counts, double q);

}  // namespace voxserver::console
