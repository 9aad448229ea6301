// The start screen.
#include "game/shell/Important.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/shell/SceneNames.h"

namespace game {

// Scaled time, so a paused game would hold the title too.
void Important::onStart() {
    invoke("LoadMenu", kShowSeconds);
}

void Important::LoadMenu() {
    engine().scenes().load(scenes::kLoading);
}

}  // namespace game
