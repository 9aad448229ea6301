// The launch path, the main menu and the audio settings, under the names the scenes use.
#include "game/shell/MenuTypes.h"

#include "engine/core/Operations.h"
#include "game/shell/ButttonFX.h"
#include "game/shell/DoNotDestroy.h"
#include "game/shell/Important.h"
#include "game/shell/Menu.h"
#include "game/shell/RealtimeLobby.h"

namespace game {

void registerMenuTypes() {
    auto& r = vox::TypeRegistry::instance();
    r.add<Important>("Important").op("LoadMenu", &Important::LoadMenu);
    r.add<Menu>("Menu")
        .op("LoadGame", &Menu::LoadGame)
        .op("LoadGameScene", &Menu::LoadGameScene)
        .op("LoadFootBall", &Menu::LoadFootBall)
        .op("LoadSkateGame", &Menu::LoadSkateGame);
    r.add<DoNotDestroy>("DoNotDestroy");
    r.add<ButttonFX>("ButttonFX")
        .op("HoverSound", &ButttonFX::HoverSound)
        .op("ClickSound", &ButttonFX::ClickSound);
    r.add<RealtimeLobby>("RealtimeLobby")
        .op("Publish", &RealtimeLobby::Publish)
        .op("RefreshLobby", &RealtimeLobby::RefreshLobby);
}

}  // namespace game
