// A microphone the tests and benchmarks play: silence, a steady value, a sine, white noise, a
// step from silence to a tone at a known sample, or blocks of samples handed to it. Signals are
// paced by the frames' clock and arrive in whole capture blocks, the way a real device delivers
// them.
#pragma once

#include <cstdint>
#include <deque>
#include <span>

#include "engine/audio/MicrophoneDevice.h"

namespace vox {

class SyntheticMicrophone : public MicrophoneDevice {
  public:
    static constexpr int kDefaultBlock = kCaptureBlock;

    explicit SyntheticMicrophone(std::string name);

    // Signals from now on. Sample numbers count from the opening of the device.
    void silence();
    // Every sample the same value: a level that is exact in floats.
    void constant(float value);
    void sine(float amplitude, float hz);
    void noise(float amplitude, uint32_t seed = 1);
    // Silence until sample `atSample`, then a sine of `amplitude` at `hz`.
    void step(int64_t atSample, float amplitude, float hz);
    // Hands over samples to deliver, in order, on the next pulls (and nothing else meanwhile).
    void feed(std::span<const float> samples);

    // Samples per delivery; 0 delivers exactly what the clock owes every frame.
    void setBlock(int samples) { block_ = samples < 0 ? 0 : samples; }
    // Makes the next opens fail, like a device whose permission was refused.
    void setFailsToOpen(bool fails) { failOpen_ = fails; }
    // Makes the device vanish while open, like a microphone being unplugged.
    void unplug() { unplugged_ = true; }

    int opens() const { return opens_; }
    bool isOpen() const { return open_; }
    int64_t delivered() const { return delivered_; }

    Status open(int rate) override;
    bool pull(double seconds, std::vector<float>& out) override;
    void close() override;

  private:
    enum class Signal { Silence, Constant, Sine, Noise, Step, Fed };
    float sampleAt(int64_t i);

    Signal signal_ = Signal::Silence;
    float amplitude_ = 0, hz_ = 0;
    int64_t stepAt_ = 0;
    uint32_t noise_ = 1;
    std::deque<float> fed_;
    int block_ = kDefaultBlock;
    bool failOpen_ = false, unplugged_ = false, open_ = false;
    int opens_ = 0;
    int rate_ = 44100;
    double owed_ = 0;
    int64_t delivered_ = 0;
};

}  // namespace vox
