// The four effects of the voice jump mode.
#include "game/modes/jump/AudioManager.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"

namespace game {

// Each public Play method passes its own clip name to play(), which sends it to the single sound
// source found on this same object. The source is looked up in onStart, so a request made before
// then, while audioS is still empty, is dropped silently.
void AudioManager::visitFields(vox::FieldVisitor& v) {
    v.field("audioCoinCollect", audioCoinCollect);
    v.field("audioWaterSplash", audioWaterSplash);
    v.field("audioRecordBroke", audioRecordBroke);
    v.field("audioGameOver", audioGameOver);
}

void AudioManager::onCreate() {
    vox::takeInstance(_instance, this);
}

void AudioManager::onStart() {
    audioS = object().get<vox::SoundSource>();
}

// Both conditions matter: audioS is dereferenced here, and an effect left unnamed in the scene
// stays an empty string.
void AudioManager::play(const std::string& clip) {
    // A missing source or clip plays nothing.
    if (audioS && !clip.empty()) audioS->playOnce(clip);
}

void AudioManager::PlayCoinCollect() {
    play(audioCoinCollect);
}
void AudioManager::PlayWaterSplash() {
    play(audioWaterSplash);
}
void AudioManager::PlayRecrod() {
    play(audioRecordBroke);
}
void AudioManager::PlayGameOver() {
    play(audioGameOver);
}

}  // namespace game
