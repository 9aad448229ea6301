// The loading screen.
#include "game/shell/Loading.h"

#include <cmath>
#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "game/shell/SceneNames.h"

namespace game {

void Loading::visitFields(vox::FieldVisitor& v) {
    v.field("progressText", progressText);
    v.field("loadingimg", loadingimg);
}

void Loading::onStart() {
    startRoutine(AsyncLoad(), "AsyncLoad");
}

float Loading::shown(float progress) {
    return progress / 0.9f;
}

std::string Loading::percentText(float progress) {
    return std::to_string(std::lround(shown(progress) * 100.0f)) + "%";
}

void Loading::show(float progress) {
    if (vox::Slider* bar = loadingimg.get()) bar->setValue(shown(progress));
    if (vox::Text* text = progressText.get()) text->setText(percentText(progress));
}

vox::Routine Loading::AsyncLoad() {
    std::shared_ptr<vox::AsyncLoad> op = engine().scenes().loadAsync(scenes::kMenu);
    while (!op->isDone()) {
        // A menu that cannot be built would keep this screen waiting for ever; the load has
        // logged why, and we stop here rather than spin.
        if (op->failed()) {
            vox::log::error("Loading: the menu could not be loaded");
            co_return;
        }
        show(op->progress());
        co_await vox::nextFrame();
    }
    // Done: the menu has replaced this scene, and this routine with it.
}

}  // namespace game
