// A mode's music under the menu's sound settings.
#include "game/shell/ModeMusic.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/store/ProgressStore.h"
#include "game/shell/PlayerKeys.h"
#include "game/shell/TextPrefs.h"
#include "game/shell/VolumeSettings.h"

namespace game {

float ModeMusic::chosenVolume() const {
    // Looked at, not read: a read of a missing flag would add it to the player's file.
    TextPrefs& prefs = TextPrefs::shared(engine());
    if (prefs.contains(keys::kMute) && prefs.readFlag(keys::kMute, false)) return 0;
    vox::ProgressStore& store = vox::progressStore(engine());
    if (store.readInt(keys::kVolumeTried, 0) != 1 || !store.contains(keys::kVolume))
        return VolumeSettings::kFirstVolume;
    return store.readFloat(keys::kVolume, VolumeSettings::kFirstVolume);
}

void ModeMusic::onStart() {
    vox::SoundSource* music = object().get<vox::SoundSource>();
    if (!music) return;
    music->setLoop(true);
    music->setVolume(chosenVolume());
    if (!music->playing()) music->play();
}

}  // namespace game
