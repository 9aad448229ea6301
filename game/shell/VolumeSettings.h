// The music volume slider. The volume is kept in the progress store under "Volume", and "_try"
// says that one was ever stored; until then the music plays at half volume and nothing is kept.
// The slider's value-changed event is bound to UpdateVolume in the scene. While the mute button
// holds the music silent, the slider still keeps the player's volume for when it is unmuted, and
// shows it greyed, so the player sees why nothing plays.
#pragma once

#include <cstdint>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"

namespace game {

class VolumeSettings : public vox::Behaviour {
  public:
    static constexpr float kFirstVolume = 0.5f;

    vox::Ref<vox::Slider> volumeSlider;
    vox::Ref<vox::SoundSource> AS;
    // 1 once a volume was stored.
    int32_t _try = 0;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;

    // Stores the slider's value and plays the music at it.
    void UpdateVolume();

    // The volume the player chose for the music (whether or not it is muted just now).
    float chosenVolume() const { return chosen_; }
    // The volume slider acting on `music` in its scene, if there is one.
    static VolumeSettings* forMusic(const vox::SoundSource* music);

    // Greys the slider while the music is muted (the mute button tells it), and back.
    void showMuted(bool muted);
    bool showsMuted() const { return showsMuted_; }

    // The slider's tint while muted.
    vox::Color mutedColor{0.62f, 0.65f, 0.68f, 1};

  private:
    void apply(float volume);
    float chosen_ = kFirstVolume;
    bool showsMuted_ = false;
    vox::Color fill_ = vox::Color::white(), handle_ = vox::Color::white();
};

}  // namespace game
