// One playing instance of a clip: where it is, how loud, whether it loops. A source has one for
// its own clip and any number for the sounds it plays once over it.
#pragma once

#include <memory>

namespace vox {

class SoundClip;

class Voice {
  public:
    Voice() = default;
    Voice(std::shared_ptr<const SoundClip> clip, float gain, bool loop);

    // Adds up to n frames into left and right, times `gain`, at the output rate (clips at other
    // rates are resampled linearly). Returns whether the voice is still playing afterwards.
    bool renderAdd(float* left, float* right, int n, float gain, int outRate);

    const std::shared_ptr<const SoundClip>& clip() const { return clip_; }
    bool playing() const { return playing_; }
    void stop() { playing_ = false; }
    void setLoop(bool on) { loop_ = on; }
    float gain() const { return gain_; }
    double position() const { return pos_; }  // in clip frames

  private:
    std::shared_ptr<const SoundClip> clip_;
    double pos_ = 0;
    float gain_ = 1;
    bool loop_ = false;
    bool playing_ = false;
};

}  // namespace vox
