// The mode buttons.
#include "game/shell/Menu.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/shell/SceneNames.h"

namespace game {

// Stateless handlers, bound by name in registerMenuTypes, each asking the scene manager for one
// fixed scene; a repeated press simply asks again.
void Menu::LoadGame() {
    engine().scenes().load(scenes::kVoiceJump);
}
void Menu::LoadGameScene() {
    engine().scenes().load(scenes::kVoiceRunner);
}
void Menu::LoadFootBall() {
    engine().scenes().load(scenes::kFootball);
}
void Menu::LoadSkateGame() {
    engine().scenes().load(scenes::kSkate);
}

}  // namespace game
