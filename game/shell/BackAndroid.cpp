// The back key.
#include "game/shell/BackAndroid.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/Pad.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UiModule.h"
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
    // On a game controller B is back, except in a running mode, where it is the mode's own
    // button (a kick); Start pauses and resumes, and closes what lies over a mode.
    const bool key = vox::Input::backDown(engine());
    const bool padB = vox::Input::padDown(engine(), vox::PadButton::B);
    const bool start = vox::Input::padDown(engine(), vox::PadButton::Start);
    const bool pad = vox::Input::lastDevice(engine()) == vox::InputDevice::Pad;
    if (!key && !padB && !start && !pad) return;
    BackStep* step = backkey::topmost(object().world());
    vox::Object* target = step ? step->backTarget() : nullptr;
    // The d-pad moves from button to button on screens and panels; in a running mode it steers.
    const bool playing = target && !backkey::onCanvas(*target);
    if (vox::UiModule* ui = engine().module<vox::UiModule>(); ui && pad) ui->setPadNavigation(!playing);
    if (!key && !padB && !start) return;
    const bool back = key || padB;
    if (asking()) {
        if (back) QuitGame();
        return;
    }
    if (step) {
        if (!key && !start && playing) return;
        step->back();
        return;
    }
    if (!back) return;  // Start has nothing to pause here
    if (ParentLeveleName != kQuit) {
        engine().scenes().load(ParentLeveleName);
        return;
    }
    if (vox::Object* q = quitAsk.get())
        q->setActive(true);
    else
        QuitGame();
}

void BackAndroid::QuitGame() {
    vox::Application::quit(engine());
}

void BackAndroid::StayInGame() {
    if (vox::Object* q = quitAsk.get()) q->setActive(false);
}

}  // namespace game
