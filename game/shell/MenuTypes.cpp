// The launch path, the main menu and the audio settings, under the names the scenes use.
#include "game/shell/MenuTypes.h"

#include "engine/core/Operations.h"
#include "game/shell/AudioController.h"
#include "game/shell/BackAndroid.h"
#include "game/shell/BackCloses.h"
#include "game/shell/ButttonFX.h"
#include "game/shell/CameraAspect.h"
#include "game/shell/DoNotDestroy.h"
#include "game/shell/Important.h"
#include "game/shell/Loading.h"
#include "game/shell/MainManager.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuPanel.h"
#include "game/shell/ModeMusic.h"
#include "game/shell/RealtimeLobby.h"
#include "game/shell/Scaller.h"
#include "game/shell/ShowEffect.h"
#include "game/shell/SocialButtonOpener.h"
#include "game/shell/Toast.h"
#include "game/shell/UserName.h"
#include "game/shell/VolumeSettings.h"

namespace game {

// Ties behaviour classes to their scene names in one shared registry, and adds the methods that
// can be reached by name: op for plain calls, routine for a coroutine. The strings are separate
// from the C++ identifiers, so renaming a class or method must leave its string alone. Types added
// without operations are driven by engine callbacks or interfaces instead.
void registerMenuTypes() {
    auto& r = vox::TypeRegistry::instance();
    // Important::onStart passes this same string to invoke for its delayed call, so the two must
    // stay equal or the title never moves on.
    r.add<Important>("Important").op("LoadMenu", &Important::LoadMenu);
    r.add<Menu>("Menu")
        .op("LoadGame", &Menu::LoadGame)
        .op("LoadGameScene", &Menu::LoadGameScene)
        .op("LoadFootBall", &Menu::LoadFootBall)
        .op("LoadSkateGame", &Menu::LoadSkateGame);
    r.add<Loading>("Loading").routine("AsyncLoad", &Loading::AsyncLoad);
    r.add<MainManager>("MainManager");
    r.add<UserName>("UserName")
        .op("SetPlayerName", &UserName::SetPlayerName)
        .op("SetButtonClicks", &UserName::SetButtonClicks)
        .op("SetButtonClick1", &UserName::SetButtonClick1)
        .op("SetButtonClick2", &UserName::SetButtonClick2)
        .op("SetButtonClickFootBall", &UserName::SetButtonClickFootBall)
        .op("SetButtonClickSkate", &UserName::SetButtonClickSkate)
        .op("ReloadMenu", &UserName::ReloadMenu)
        .op("CloseLoadAcc", &UserName::CloseLoadAcc);
    // Buttons need these names; the back key reaches Close through the virtual BackStep::back
    // instead.
    r.add<MenuPanel>("MenuPanel")
        .op("Open", &MenuPanel::Open)
        .op("Close", &MenuPanel::Close)
        .op("Toggle", &MenuPanel::Toggle);
    r.add<ShowEffect>("ShowEffect");
    r.add<BackAndroid>("BackAndroid")
        .op("QuitGame", &BackAndroid::QuitGame)
        .op("StayInGame", &BackAndroid::StayInGame);
    // No operation is needed: backkey::topmost finds it by its BackStep interface.
    r.add<BackCloses>("BackCloses");
    r.add<ModeMusic>("ModeMusic");
    r.add<Toast>("Toast");
    r.add<DoNotDestroy>("DoNotDestroy");
    r.add<SocialButtonOpener>("SocialButtonOpener").op("openURL", &SocialButtonOpener::openURL);
    r.add<CameraAspect>("CameraAspect");
    r.add<Scaller>("Scaller");
    r.add<AudioController>("AudioController").op("MusicOff", &AudioController::MusicOff);
    r.add<VolumeSettings>("VolumeSettings").op("UpdateVolume", &VolumeSettings::UpdateVolume);
    // The triple t is part of the registered name, so a tidier spelling would no longer match.
    r.add<ButttonFX>("ButttonFX")
        .op("HoverSound", &ButttonFX::HoverSound)
        .op("ClickSound", &ButttonFX::ClickSound);
    // Connecting happens only through Publish; RefreshLobby already runs every frame, so calling
    // it merely updates the label sooner.
    r.add<RealtimeLobby>("RealtimeLobby")
        .op("Publish", &RealtimeLobby::Publish)
        .op("RefreshLobby", &RealtimeLobby::RefreshLobby);
}

}  // namespace game
