// The audio subsystem of an engine: in frameBegin it pulls the microphones and lets the sources
// that play them catch up; in frameEnd it mixes the frame and queues it to the output device. A
// headless run mixes exactly the same way with no device, paced by the fixed frame time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Module.h"

namespace vox {

class AudioOutput;
class Microphones;
class Mixer;
class SoundBank;
class Spectrum;
class WavWriter;

struct AudioSettings {
    bool output = false;            // open the output device (window runs)
    bool systemMicrophones = true;  // list and open the machine's capture devices
    std::string micFile;            // a WAV file played as the first, default microphone
    std::string micName;            // the microphone to prefer (first in the list, the default)
    std::string mixFile;            // write everything mixed to this WAV file
};

class AudioModule : public Module {
  public:
    static constexpr int kOutputRate = 44100;

    AudioModule(Engine& engine, AudioSettings settings);
    ~AudioModule() override;

    // The output sample rate in Hz of an engine's audio (the usual rate when it has none).
    static int outputRate(const Engine& engine);

    int rate() const { return kOutputRate; }
    Mixer& mixer() { return *mixer_; }
    Microphones& microphones() { return *microphones_; }
    SoundBank& sounds() { return *sounds_; }
    Spectrum& spectrum() { return *spectrum_; }
    // Whether a real output device takes the mix.
    bool outputOpen() const { return output_ != nullptr; }
    uint64_t framesMixed() const { return framesMixed_; }

    void frameBegin(Engine& engine) override;
    void frameEnd(Engine& engine) override;
    void sceneEntered(Engine& engine) override;
    // Closes the --mix-file recording; false when it could not be written whole.
    bool runEnded(Engine& engine) override;
    // Whether the --mix-file recording could not be opened or written.
    bool mixFileFailed() const { return mixFailed_; }

  private:
    void finishMix(Engine& engine);
    int framesToMix();

    AudioSettings settings_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<Microphones> microphones_;
    std::unique_ptr<SoundBank> sounds_;
    std::unique_ptr<Spectrum> spectrum_;
    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<WavWriter> mixOut_;
    bool mixFailed_ = false;
    double clockFrames_ = 0;  // frames owed by the clock, with the fraction carried over
    int frameFrames_ = 0;     // this frame's share at the output rate
    uint64_t framesMixed_ = 0;
};

}  // namespace vox
