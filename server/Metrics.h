// Counters and latency histograms for /metrics, in Prometheus' text format: requests per route and
// status, a latency histogram per route, and the storage's errors.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace voxserver {

class Metrics {
  public:
    void observe(const std::string& route, int status, double seconds);
    std::atomic<std::uint64_t> dbErrors{0};
    std::atomic<std::uint64_t> indexRebuilds{0};
    std::atomic<std::uint64_t> rejectedConnections{0};
    std::atomic<std::uint64_t> rateLimited{0};
    // `indexErrors` is read when the text is made (the index counts its own).
    std::string text(const std::function<std::uint64_t()>& indexErrors) const;

    // Per route since start: requests, 5xx answers and the latency buckets (cumulative, as in
    // the text), for the console's health page.
    struct RouteTotals {
        std::string route;
        std::uint64_t requests = 0;
        std::uint64_t errors = 0;
        std::vector<double> bounds;
        std::vector<std::uint64_t> cumulative;  // per bound, then the total
    };
    std::vector<RouteTotals> totals() const;

  private:
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.02,
                                                        0.05,   0.1,   0.25,  0.5,   1.0,  2.5};
    struct Histogram {
        std::array<std::uint64_t, kBuckets.size()> counts{};
        std::uint64_t count = 0;
        double sum = 0;
    };
    mutable std::mutex m_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::map<std::string, Histogram> latency_;
};

}  // namespace voxserver
