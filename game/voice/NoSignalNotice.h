// Tells a player whose microphone gives nothing at all. A refused microphone permission or a
// dead device gives digital silence — exactly −160 dB — and a voice game without a voice is the
// first thing such a player would complain about. While the game is listening and the level
// stays exactly at the floor for `silentSeconds`, the `notice` object is shown; the first sound
// hides it again. It watches the analyser and the microphone chooser of the voice jump, or any
// other VoiceSignal of the scene (the runner measures the voice on its own). While the hands
// steer (HandControl) it stays hidden, unless `evenWithHands`: such a player may have no
// microphone at all.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/voice/AudioVisualizer.h"
#include "game/voice/MicInput.h"
#include "game/voice/VoiceSignal.h"

namespace game {

class NoSignalNotice : public vox::Behaviour {
  public:
    vox::ObjectHandle notice;    // shown while the microphone gives no signal
    float silentSeconds = 3.0f;  // real time, so a paused game still tells the player
    // Shown while the hands steer too (the calibration screen, where the voice is the point).
    bool evenWithHands = false;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    bool showing() const { return showing_; }

  private:
    void show(bool on);
    // Whether a microphone is meant to be listening and hears exact silence this frame.
    bool silentNow();

    vox::Ref<AudioVisualizer> analyser_;
    vox::Ref<MicInput> mic_;
    vox::Ref<vox::Component> signal_;  // a VoiceSignal of the scene, when there is one
    bool searched_ = false;
    double silentFor_ = 0;
    bool showing_ = false;
};

}  // namespace game
