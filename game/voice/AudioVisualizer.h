// The voice analyser: every frame it turns what the audio source on its own object is playing —
// the live microphone, recorded there by MicInput — into a loudness (RMS and decibels) and a
// pitch. The decibel figure is what the voice jumper reads every physics step, through the
// scene's one analyser, `_instance`. The analysis runs in the frame's early phase, right after
// the microphones were pulled, so every physics step of a frame reads that frame's newest sound.
#pragma once

#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/audio/SpectrumWindow.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/voice/LevelMath.h"

namespace game {

class AudioVisualizer : public vox::Behaviour {
  public:
    // The analyser of the running scene; the newest one takes it.
    static vox::Ref<AudioVisualizer> _instance;

    vox::SpectrumWindow fftWindow = vox::SpectrumWindow::Rectangular;
    int qSamples = 1024;      // samples read per frame, and bins of the spectrum
    float refValue = 0.1f;    // the RMS that reads 0 dB
    float threshold = 0.02f;  // the least spectrum magnitude a pitch peak needs
    // The level meter's cover, optional: its fill is dbValue / −100, so it hides the whole lit
    // bar at −100 dB and below and none of it at 0 dB.
    vox::Ref<vox::Image> micGraphicUI;

    float rmsValue = 0;
    // Nothing heard yet reads as silence, not as 0 dB.
    float dbValue = levelmath::kSilenceDb;
    float pitchValue = 0;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onEarlyFrame() override;
    void onFrame() override;

    // One analysis pass over the last qSamples samples of the source.
    void AnalyzeSound();

    float sampleRate() const { return fSample; }

  private:
    vox::Ref<vox::SoundSource> source_;
    // Sized once, before the first frame, and reused: this runs every frame on a phone.
    std::vector<float> samples_;
    std::vector<float> spectrum_;
    float fSample = 44100;
};

}  // namespace game
