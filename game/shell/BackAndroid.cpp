// The back key.
#include "game/shell/BackAndroid.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/runtime/SceneManager.h"

namespace game {

// Watches for the back key each frame and either quits or loads the named scene.
void BackAndroid::visitFields(vox::FieldVisitor& v) {
    v.field("ParentLeveleName", ParentLeveleName);
}

void BackAndroid::onFrame() {
    if (!vox::Input::backDown()) return;
    if (ParentLeveleName == kQuit) {
        vox::Application::quit();
        // Returning here keeps "Quit" from being loaded as a scene name.
        return;
    }
    vox::engine().scenes().load(ParentLeveleName);
}

}  // namespace game
