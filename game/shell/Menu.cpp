// The mode buttons.
#include "game/shell/Menu.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/shell/SceneNames.h"

namespace game {

// Each handler passes one fixed scene name to the engine's scene manager and keeps no state;
// LoadGame opens "Game", while LoadGameScene opens "GameScene".
void Menu::LoadGame() {
    vox::engine().scenes().load(scenes::kVoiceJump);
}
void Menu::LoadGameScene() {
    vox::engine().scenes().load(scenes::kVoiceRunner);
}
void Menu::LoadFootBall() {
    vox::engine().scenes().load(scenes::kFootball);
}
void Menu::LoadSkateGame() {
    vox::engine().scenes().load(scenes::kSkate);
}

}  // namespace game
