// A clip: sampled sound that sources play. Most clips are made once (from content/sounds.json or a
// WAV file) and shared; a microphone clip is a looping buffer that a recording keeps writing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vox {

class SoundClip {
  public:
    // Where a recording stands in a microphone clip. Shared between the recording (which writes)
    // and the sources that follow it (which read).
    struct Live {
        int writeHead = 0;     // frame the next recorded sample goes to
        uint64_t written = 0;  // frames recorded since the start, never wrapping
        bool recording = false;
    };

    // `samples` holds `channels` (1 or 2) interleaved values per frame.
    SoundClip(std::string name, int rate, int channels, std::vector<float> samples);
    // A silent microphone clip of `frames` frames, mono, written by a recording.
    static std::shared_ptr<SoundClip> makeLive(std::string name, int rate, int frames);

    const std::string& name() const { return name_; }
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    int frames() const { return frames_; }
    double seconds() const { return rate_ > 0 ? double(frames_) / rate_ : 0.0; }
    const float* data() const { return data_; }
    float* data() { return data_; }
    // Sample of channel `ch` (clamped to the clip's channels) at `frame`.
    float at(int frame, int ch = 0) const {
        return data_[size_t(frame) * size_t(channels_) +
                     size_t(ch < channels_ ? ch : channels_ - 1)];
    }

    // Microphone clips are measured by the sources that play them and never reach the speakers.
    bool fromMicrophone() const { return live_ != nullptr; }
    const Live* live() const { return live_.get(); }
    Live* live() { return live_.get(); }

  private:
    std::string name_;
    int rate_;
    int channels_;
    int frames_;
    std::vector<float> samples_;
    // A microphone clip's samples: minutes of sound, so the block is taken from the system as
    // zeroed pages that are only touched as the recording reaches them, rather than filled at
    // once (which would stall the frame that starts a recording).
    struct FreeBlock {
        void operator()(float* p) const;
    };
    std::unique_ptr<float[], FreeBlock> block_;
    float* data_ = nullptr;
    std::unique_ptr<Live> live_;
};

}  // namespace vox
