// A harness on the shipped content with the game's process-wide values back at a fresh start,
// and the few ways the menu tests look at a scene.
#pragma once

#include <string>

#include "engine/runtime/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/Text.h"

namespace voxtest {

struct ShippedGame {
    vox::testing::Harness h;

    const std::string& scene() { return h.engine().scenes().activeName(); }
    // The text of the label on the named object ("" when there is none).
    std::string textOf(const std::string& object) {
        vox::Text* t = h.component<vox::Text>(object);
        return t ? t->text() : std::string();
    }
    // Loads the menu and runs its first frame.
    bool enterMenu() {
        if (h.loadScene("Menu")) return false;
        h.step();
        return scene() == "Menu";
    }
    // A new run of the game on the same data folder.
    void restart() { h.restart(); }
};

}  // namespace voxtest
