// The volume slider.
#include "game/shell/VolumeSettings.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/store/ProgressStore.h"
#include "game/shell/PlayerKeys.h"
#include "game/shell/TextPrefs.h"

namespace game {

void VolumeSettings::visitFields(vox::FieldVisitor& v) {
    v.field("volumeSlider", volumeSlider);
    v.field("AS", AS);
    v.field("mutedColor", mutedColor);
}

VolumeSettings* VolumeSettings::forMusic(const vox::SoundSource* music) {
    if (!music) return nullptr;
    // The slider sits in the music's own world.
    for (VolumeSettings* v : music->object().world().findComponents<VolumeSettings>())
        if (v->AS.get() == music) return v;
    return nullptr;
}

// The mute button keeps a muted music silent; the chosen volume waits for the unmute.
void VolumeSettings::apply(float volume) {
    chosen_ = volume;
    if (TextPrefs::shared(engine()).readFlag(keys::kMute, false)) return;
    if (vox::SoundSource* music = AS.get()) music->setVolume(volume);
}

void VolumeSettings::showMuted(bool muted) {
    vox::Slider* slider = volumeSlider.get();
    if (!slider || muted == showsMuted_) return;
    if (muted) {
        fill_ = slider->fillColor();
        handle_ = slider->handleColor();
    }
    slider->setFillColor(muted ? mutedColor : fill_);
    slider->setHandleColor(muted ? mutedColor : handle_);
    showsMuted_ = muted;
}

void VolumeSettings::onStart() {
    // The mute button may have been made first; its state is read here rather than waited for.
    showMuted(TextPrefs::shared(engine()).readFlag(keys::kMute, false));
    apply(kFirstVolume);
    vox::ProgressStore& store = vox::progressStore(engine());
    _try = store.readInt(keys::kVolumeTried, 0);
    if (_try != 1) return;

    vox::Slider* slider = volumeSlider.get();
    if (!slider) return;
    // Setting the slider raises its value-changed event, which the scene binds to UpdateVolume:
    // that is what brings the stored volume to the music before the slider is set back to it.
    slider->setValue(store.readFloat(keys::kVolume, 0));
    slider->setValue(chosen_);
    if (store.contains(keys::kVolume)) {
        slider->setValue(store.readFloat(keys::kVolume, 0));
        slider->setValue(chosen_);
    } else {
        UpdateVolume();
    }
}

void VolumeSettings::UpdateVolume() {
    vox::ProgressStore& store = vox::progressStore(engine());
    _try = 1;
    store.writeInt(keys::kVolumeTried, 1);
    vox::Slider* slider = volumeSlider.get();
    if (!slider) return;
    store.writeFloat(keys::kVolume, slider->value());
    apply(slider->value());
}

}  // namespace game
