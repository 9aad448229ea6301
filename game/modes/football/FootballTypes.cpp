// Every behaviour of the football mode, under the names its scene uses.
#include "game/modes/football/FootballTypes.h"

#include "engine/core/Operations.h"
#include "game/modes/football/AIPlayer.h"
#include "game/modes/football/Ball.h"
#include "game/modes/football/Character2DController.h"
#include "game/modes/football/CloudMove.h"
#include "game/modes/football/DestroyEffect.h"
#include "game/modes/football/FootballControls.h"
#include "game/modes/football/GameController.h"
#include "game/modes/football/Net.h"
#include "game/modes/football/RandomGiveMonets.h"
#include "game/modes/football/SoundManager.h"
#include "game/modes/football/SpawnrandomSkinFootball.h"
#include "game/modes/football/TeamSpritesHolder.h"
#include "game/modes/football/UIManager.h"

namespace game {

// Enters the football behaviours in the vox type registry, each under a string name, so they can
// be found by name instead of by C++ type. An op ties a string to a method and a routine ties one
// to a coroutine that can be started and stopped by name. The strings stand apart from the C++
// names: renaming a method here does not rename its op, and code or scenes that use the old string
// stay bound to it.
void registerFootballTypes() {
    auto& r = vox::TypeRegistry::instance();
    // RunMatchTime is entered as a routine because GameController starts and stops it by this
    // string; a new name must also go into restartClock and Surrender.
    r.add<GameController>("GameController")
        .op("StartGame", &GameController::StartGame)
        .op("SetObjectsInMatch", &GameController::SetObjectsInMatch)
        .op("ScoredAgainst", &GameController::ScoredAgainst)
        .op("RestartMatch", &GameController::RestartMatch)
        .op("Surrender", &GameController::Surrender)
        .op("PauseGame", &GameController::PauseGame)
        .op("ResumeGame", &GameController::ResumeGame)
        .op("ExitToMenu", &GameController::ExitToMenu)
        .op("ChangeSkyColor", &GameController::ChangeSkyColor)
        .routine("RunMatchTime", &GameController::RunMatchTime);
    // Each of these ops pays at once; the rule of one payment per match sits in onEnable.
    r.add<RandomGiveMonets>("RandomGiveMonets")
        .op("GeneretMonets", &RandomGiveMonets::GeneretMonets)
        .op("GeneretMonetsDraw", &RandomGiveMonets::GeneretMonetsDraw)
        .op("GeneretMonetsBig", &RandomGiveMonets::GeneretMonetsBig);
    r.add<TeamSpritesHolder>("TeamSpritesHolder");
    // Actions such as ResumeGame, RestartMatch and ShowBoard have no op of their own: they are
    // reached through Play and GoBack, which run the current delegate.
    r.add<UIManager>("UIManager")
        .op("Play", &UIManager::Play)
        .op("GoBack", &UIManager::GoBack)
        .op("Setting", &UIManager::Setting)
        .op("MusicAndSound", &UIManager::MusicAndSound)
        .op("ControlBtn", &UIManager::ControlBtn)
        .op("ChooseControl", &UIManager::ChooseControl)
        .op("Yes2Btn", &UIManager::Yes2Btn)
        .op("Surrender", &UIManager::Surrender)
        .op("YesBtn", &UIManager::YesBtn)
        .op("NoBtn", &UIManager::NoBtn)
        .op("ShowTeam", &UIManager::ShowTeam)
        .op("StartGame", &UIManager::StartGame);
    // No op is needed here, as other code plays sounds through the static SoundManager::Play.
    r.add<SoundManager>("SoundManager");
    r.add<Ball>("Ball");
    r.add<Net>("Net");
    r.add<Character2DController>("Character2DController")
        .op("Move", &Character2DController::Move)
        .op("StopMove", &Character2DController::StopMove)
        .op("Jump", &Character2DController::Jump)
        .op("Shoot", &Character2DController::Shoot)
        .op("StopCry", &Character2DController::StopCry);
    r.add<AIPlayer>("AIPlayer").op("StopCry", &AIPlayer::StopCry);
    r.add<SpawnrandomSkinFootball>("SpawnrandomSkinFootball")
        .op("ActivateRandomObject", &SpawnrandomSkinFootball::ActivateRandomObject);
    r.add<CloudMove>("CloudMove");
    r.add<DestroyEffect>("DestroyEffect").op("DestroyObj", &DestroyEffect::DestroyObj);
    // These four op names also exist on Character2DController, so the type name tells them apart.
    r.add<FootballControls>("FootballControls")
        .op("Move", &FootballControls::Move)
        .op("StopMove", &FootballControls::StopMove)
        .op("Jump", &FootballControls::Jump)
        .op("Shoot", &FootballControls::Shoot);
}

}  // namespace game
