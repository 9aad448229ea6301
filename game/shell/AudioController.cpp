// The mute button.
#include "game/shell/AudioController.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "game/shell/PlayerKeys.h"
#include "game/shell/TextPrefs.h"
#include "game/shell/VolumeSettings.h"

namespace game {

// Keeps the stored mute flag, the music's volume and the button's sprite in step. Creation and
// each press both end in apply, which sets volume and sprite from a single flag.
void AudioController::visitFields(vox::FieldVisitor& v) {
    v.field("on", on);
    v.field("off", off);
    v.field("AS", AS);
}

void AudioController::onCreate() {
    // Looked up before apply, which would otherwise find no image to give the starting sprite.
    sp = object().get<vox::Image>();
    apply(TextPrefs::shared(engine()).readFlag(keys::kMute, false));
}

void AudioController::MusicOff() {
    TextPrefs& prefs = TextPrefs::shared(engine());
    // An absent flag reads as not muted, so the very first press mutes.
    bool muted = !prefs.readFlag(keys::kMute, false);
    prefs.writeFlag(keys::kMute, muted);
    apply(muted);
    prefs.save();
}

void AudioController::apply(bool muted) {
    if (vox::SoundSource* music = AS.get()) {
        // Unmuting brings back the volume the player chose on the slider, not full blast.
        VolumeSettings* slider = VolumeSettings::forMusic(music);
        // Muted gives 0; otherwise the slider's chosen volume, or 1 when this music has no slider.
        music->setVolume(muted ? 0.0f : slider ? slider->chosenVolume() : 1.0f);
        if (slider) slider->showMuted(muted);
    }
    if (vox::Image* image = sp.get()) image->setSprite(muted ? off : on);
}

}  // namespace game
