// The football sound holder.
#include "game/modes/football/SoundManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/store/ProgressStore.h"
#include "game/modes/football/GameConstants.h"

namespace game {

void SoundManager::visitFields(vox::FieldVisitor& v) {
    v.field("music", music);
    v.field("buttonClick", buttonClick);
    v.field("referee", referee);
    v.field("jump", jump);
    v.field("ballHit", ballHit);
    v.field("ballKick", ballKick);
    v.field("crossBarHit", crossBarHit);
    v.field("goal", goal);
    v.field("matchWon", matchWon);
    v.field("matchLost", matchLost);
}

void SoundManager::onCreate() {
    // The answer is not needed here, as nothing follows; onStart tests instance_ again so that a
    // second holder does not start its own music.
    vox::keepFirstOrDestroyObject(instance_, this);
}

void SoundManager::onStart() {
    if (instance_.get() != this) return;
    // The music plays unless the player switched it off last time.
    if (vox::SoundSource* m = music.get();
        m && vox::progressStore(engine()).readInt(GameConstants::MUSIC, 1) != 0)
        m->play();
}

bool SoundManager::SoundOn() const {
    // Exactly 1 means on, while the music test in onStart takes any value but 0.
    return vox::progressStore(engine()).readInt(GameConstants::SOUND, 1) == 1;
}

// The pointer to member lets a caller name a source without having the holder. The setting is read
// from the store at each call, so a change in the options holds from the next sound on. A source
// left unset is skipped.
void SoundManager::Play(vox::Ref<vox::SoundSource> SoundManager::*which) {
    SoundManager* holder = Instance();
    if (!holder || !holder->SoundOn()) return;
    if (vox::SoundSource* s = (holder->*which).get()) s->play();
}

}  // namespace game
