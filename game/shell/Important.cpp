// The start screen.
#include "game/shell/Important.h"

#include "engine/app/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/SceneNames.h"

namespace game {

// Scaled time, so a paused game would hold the title too.
void Important::onStart() {
    invoke("LoadMenu", kShowSeconds);
}

void Important::LoadMenu() {
    vox::engine().scenes().load(scenes::kLoading);
}

}  // namespace game
