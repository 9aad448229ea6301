// A microphone on a clock of its own, the way a sound card is: it captures whole blocks at its
// rate from a phase of its own and hands over, when pulled, every block finished by then — what
// SDL's capture thread leaves in the queue the game drains each frame. The clock is given: the
// wall clock for a real-time run, or a simulated one that a benchmark advances exactly as a wall
// clock would. What it captures is silence, or a sound from a chosen sample on.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/MicrophoneDevice.h"
#include "engine/core/Error.h"

namespace vox::testing {

class ClockedMicrophone : public MicrophoneDevice {
  public:
    using Clock = std::function<double()>;  // seconds, on any fixed origin

    // `phase` (0 … 1) is how much of its first block the device had captured when it opened.
    ClockedMicrophone(std::string name, Clock clock, int block, double phase);

    // The sound captured from sample `at` on (looping over it), until `stopSound`.
    void setSound(std::vector<float> sound) { sound_ = std::move(sound); }
    void startSound(int64_t at);
    // Silence again from sample `at` on (never before what was already delivered).
    void stopSound(int64_t at);
    int64_t soundStart() const { return soundStart_; }

    // Samples captured by the clock time `t`, counted from the first sample of the stream.
    int64_t capturedBy(double t) const;
    // The clock time at which sample `i` was captured.
    double sampleTime(int64_t i) const;
    // Samples handed over so far.
    int64_t delivered() const { return delivered_; }
    int block() const { return block_; }
    int rate() const { return rate_; }

    Status open(int rate) override;
    bool pull(double seconds, std::vector<float>& out) override;
    void close() override { open_ = false; }

  private:
    float sampleAt(int64_t i) const;

    Clock clock_;
    int block_;
    double phase_;
    int rate_ = 44100;
    double streamStart_ = 0;  // clock time of sample 0
    int64_t delivered_ = 0;
    int64_t soundStart_ = -1, soundEnd_ = -1;
    std::vector<float> sound_;
    bool open_ = false;
};

}  // namespace vox::testing
