// The back key.
#include "game/shell/BackAndroid.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/shell/BackStep.h"

namespace game {

void BackAndroid::visitFields(vox::FieldVisitor& v) {
    v.field("ParentLeveleName", ParentLeveleName);
    v.field("quitAsk", quitAsk);
}

bool BackAndroid::asking() const {
    const vox::Object* q = quitAsk.get();
    return q && q->activeInHierarchy();
}

void BackAndroid::onFrame() {
    if (!vox::Input::backDown()) return;
    if (asking()) {
        QuitGame();
        return;
    }
    if (BackStep* step = backkey::topmost(object().world())) {
        step->back();
        return;
    }
    if (ParentLeveleName != kQuit) {
        vox::engine().scenes().load(ParentLeveleName);
        return;
    }
    if (vox::Object* q = quitAsk.get())
        q->setActive(true);
    else
        QuitGame();
}

void BackAndroid::QuitGame() {
    vox::Application::quit();
}

void BackAndroid::StayInGame() {
    if (vox::Object* q = quitAsk.get()) q->setActive(false);
}

}  // namespace game
