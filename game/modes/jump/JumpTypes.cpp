// Every behaviour of the voice jump mode, under the names its scenes use.
#include "game/modes/jump/JumpTypes.h"

#include "engine/core/Operations.h"
#include "game/modes/jump/AudioManager.h"
#include "game/modes/jump/CameraFollow.h"
#include "game/modes/jump/Coins.h"
#include "game/modes/jump/DeathCard.h"
#include "game/modes/jump/DetailsPanel.h"
#include "game/modes/jump/DisablePlatForm.h"
#include "game/modes/jump/FirstRunHint.h"
#include "game/modes/jump/GameManager.h"
#include "game/modes/jump/Gems.h"
#include "game/modes/jump/PickupEvent.h"
#include "game/modes/jump/PlatformSpawner.h"
#include "game/modes/jump/RandomDropMonets.h"
#include "game/modes/jump/RandomMonetsBig.h"
#include "game/modes/jump/ScrollingObject.h"
#include "game/modes/jump/SimpleCameraShake.h"
#include "game/modes/jump/VoiceJump.h"

namespace game {

// Enters the mode's behaviours in the shared type registry, each under a string name, and chains
// to it the methods offered by name: op for plain calls, routine for coroutines. The strings are
// what scenes refer to, so a C++ rename leaves scenes working while a changed string cuts them
// off.
void registerJumpTypes() {
    auto& r = vox::TypeRegistry::instance();
    // Restart and RestartGame differ: the first asks for an advert and reloads the scene, the
    // second only runs the reset routine again in the present scene. VoiceJump also passes
    // "Restart" to invoke() as a string, so that spelling is shared.
    r.add<VoiceJump>("VoiceJump")
        .op("PauseGame", &VoiceJump::PauseGame)
        .op("ResumeGame", &VoiceJump::ResumeGame)
        .op("LoadMenu", &VoiceJump::LoadMenu)
        .op("RestartGame", &VoiceJump::RestartGame)
        .op("JumpSliderValueChanged", &VoiceJump::JumpSliderValueChanged)
        .op("Restart", &VoiceJump::Restart)
        .routine("ResetPlayerFirstTime", &VoiceJump::ResetPlayerFirstTime)
        .routine("DeathPause", &VoiceJump::DeathPause);
    r.add<GameManager>("GameManager")
        .op("Reset", &GameManager::Reset)
        .op("ShowHideDetail", &GameManager::ShowHideDetail)
        .op("PreCreate", &GameManager::PreCreate)
        .routine("StartGame", &GameManager::StartGame);
    r.add<DetailsPanel>("DetailsPanel").op("Close", &DetailsPanel::Close);
    // No method is offered by name here; VoiceJump calls the card's Show directly.
    r.add<DeathCard>("DeathCard");
    r.add<FirstRunHint>("FirstRunHint");
    r.add<PlatformSpawner>("PlatformSpawner");
    r.add<DisablePlatForm>("DisablePlatForm");
    r.add<CameraFollow>("CameraFollow");
    r.add<ScrollingObject>("ScrollingObject");
    r.add<Coins>("Coins");
    r.add<Gems>("Gems");
    r.add<PickupEvent>("PickupEvent");
    r.add<AudioManager>("AudioManager")
        .op("PlayCoinCollect", &AudioManager::PlayCoinCollect)
        .op("PlayWaterSplash", &AudioManager::PlayWaterSplash)
        .op("PlayRecrod", &AudioManager::PlayRecrod)
        .op("PlayGameOver", &AudioManager::PlayGameOver);
    // StartShake stops a running shake before it starts a new one; Shake started by itself does
    // not.
    r.add<SimpleCameraShake>("SimpleCameraShake")
        .op("StartShake", &SimpleCameraShake::StartShake)
        .routine("Shake", &SimpleCameraShake::Shake);
    r.add<RandomDropMonets>("RandomDropMonets")
        .op("GeneretMonets", &RandomDropMonets::GeneretMonets);
    // The operation name matches the one on RandomDropMonets, but each entry belongs to its own
    // type.
    r.add<RandomMonetsBig>("RandomMonetsBig").op("GeneretMonets", &RandomMonetsBig::GeneretMonets);
}

}  // namespace game
