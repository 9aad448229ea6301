// The ways into the voice calibration screen (the "Calibration" scene): the menu's button and
// the voice modes' pause and settings panels. The screen goes back to the scene it was opened
// from, which the engine keeps for the whole run (a fresh engine goes back to the menu).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vox {
class Engine;
}

namespace game {

class CalibrationEntry : public vox::Behaviour {
  public:
    // Opens the calibration screen; it comes back to the scene running now.
    void OpenCalibration();

    // Opens the calibration screen, to come back to `returnScene` afterwards.
    static void open(vox::Engine& engine, const std::string& returnScene);
    // Where the calibration screen goes back to.
    static std::string returnScene(vox::Engine& engine);
};

}  // namespace game
