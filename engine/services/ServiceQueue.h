// Answers of a local service waiting for their moment. Real platform services answer after a
// network round trip; ours answer after a short wait of real time, always on the main thread and
// always in a later call than the one that asked, so callers meet the same order of events.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vox {

class ServiceQueue {
  public:
    // Seconds of real time since the service started (it counts held frames too).
    double now() const { return clock_; }
    void advance(double seconds);
    // Runs `answer` at the first delivery at or after now() + delay.
    void post(double delay, std::function<void()> answer);
    // Runs every answer that is due, in the order they fell due (then the order they were
    // posted). Answers posted while delivering wait for the next delivery.
    void deliver();
    size_t pending() const { return items_.size(); }
    void clear() { items_.clear(); }

  private:
    struct Item {
        double due;
        uint64_t seq;
        std::function<void()> answer;
    };
    double clock_ = 0;
    uint64_t seq_ = 0;
    std::vector<Item> items_;
};

}  // namespace vox
