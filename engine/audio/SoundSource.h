// A sound source on a scene object: plays its clip (looping or not), plays other clips once over
// it, and keeps a tap of what it played for level meters and spectra. Fields: "clip" (a name from
// content/sounds.json or a WAV path under content/), "volume" (0 to 1), "loop", "playOnStart".
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/SampleTap.h"
#include "engine/audio/SpectrumWindow.h"
#include "engine/audio/Voice.h"
#include "engine/core/Component.h"

namespace vox {

class AudioModule;
class Engine;

class Mixer;
class SoundClip;

class SoundSource : public Component {
  public:
    // Sounds played once over the clip, at most; the oldest gives way to a new one.
    static constexpr int kMaxOnceVoices = 16;

    // Joins the engine's mixer as it is made (a source plays from the frame it exists).
    explicit SoundSource(Engine& engine);
    ~SoundSource() override;

    void visitFields(FieldVisitor& v) override;
    void onStart() override;
    void onDisable() override;

    // The clip, looked up by name when the name changed. Null when there is none.
    const std::shared_ptr<const SoundClip>& clip();
    void setClip(std::shared_ptr<const SoundClip> clip);
    const std::string& clipName() const { return clipName_; }
    void setClipName(std::string name) { clipName_ = std::move(name); }

    float volume() const { return volume_; }
    void setVolume(float v);  // clamped to 0 … 1
    bool loop() const { return loop_; }
    void setLoop(bool on);
    bool playOnStart() const { return playOnStart_; }
    void setPlayOnStart(bool on) { playOnStart_ = on; }

    // Plays the clip from its start (again from the start if it was playing). A microphone clip
    // plays from where the recording is now, and follows it.
    void play();
    // Plays `clip` once over whatever this source is playing, at volume × `scale`.
    void playOnce(std::shared_ptr<const SoundClip> clip, float scale = 1.0f);
    void playOnce(const std::string& clipName);
    // Stops the clip and every sound played once.
    void stop();
    // Whether the clip or a sound played once is sounding.
    bool playing() const;

    // The last out.size() samples this source played on `channel` (0 left, 1 right), after its
    // volume, oldest first. Silence where it played nothing.
    void outputSamples(std::span<float> out, int channel = 0) const;
    // The magnitude spectrum of what this source played, in out.size() bins from 0 to the Nyquist
    // frequency of the output rate (see Spectrum).
    void spectrum(std::span<float> out, int channel = 0,
                  SpectrumWindow window = SpectrumWindow::Rectangular) const;
    const SampleTap& tap() const { return tap_; }

    // The mixer's side. render() adds this frame's n samples to the speaker bus when they are
    // audible; followRecording() feeds a playing microphone clip into the tap as it arrives.
    void render(float* scratchL, float* scratchR, float* busL, float* busR, int n, int outRate);
    void followRecording(float* scratch, int capacity, int n, int outRate);
    void detachFromMixer() { mixer_ = nullptr; }

  private:
    bool followsMicrophone() const;
    void pushLive(const SoundClip& clip, float* scratch, int capacity);

    AudioModule* audio_;  // the engine's, which outlives every source; nullptr without one
    Mixer* mixer_ = nullptr;
    std::string clipName_;
    std::string resolvedName_;
    std::shared_ptr<const SoundClip> clip_;
    float volume_ = 1.0f;
    float appliedVolume_ = 1.0f;  // the volume the last mixed sample had, for a click-free ramp
    bool loop_ = false;
    bool playOnStart_ = false;
    Voice main_;
    std::vector<Voice> once_;
    SampleTap tap_;
    // Following a microphone clip: the absolute stream position (in clip frames) read up to.
    double livePos_ = 0;
};

}  // namespace vox
