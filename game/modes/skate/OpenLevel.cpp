// The scene-loading sprite button.
#include "game/modes/skate/OpenLevel.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace game {

void OpenLevel::visitFields(vox::FieldVisitor& v) {
    v.field("levelName", levelName);
}

void OpenLevel::onPressBegin() {
    object().setLocalScale({0.9f, 0.9f, 1});
}

void OpenLevel::onPressEnd() {
    object().setLocalScale({1, 1, 1});
    // The pause button can leave the time scale at 0 and a run raises it above 1, so it goes back
    // to 1 before the scene is loaded.
    object().world().time().timeScale = 1;
    engine().scenes().load(levelName);
}

}  // namespace game
