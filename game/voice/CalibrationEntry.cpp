// Opening the calibration screen and remembering the way back.
#include "game/voice/CalibrationEntry.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/shell/SceneNames.h"

namespace game {

namespace {

// The way back from the calibration screen, for the whole run of the app.
struct CalibrationTrip {
    std::string back = scenes::kMenu;
};

CalibrationTrip& trip(vox::Engine& engine) {
    return engine.appState<CalibrationTrip>();
}

}  // namespace

void CalibrationEntry::open(vox::Engine& e, const std::string& from) {
    // Opened from the screen itself (a second press), the way back stays what it was.
    if (!from.empty() && from != scenes::kCalibration) trip(e).back = from;
    // A pause panel may have stopped the clock; the screen listens in real time either way, and
    // the scene it goes back to starts afresh.
    e.time().timeScale = 1;
    e.scenes().load(scenes::kCalibration);
}

std::string CalibrationEntry::returnScene(vox::Engine& engine) {
    return trip(engine).back;
}

void CalibrationEntry::OpenCalibration() {
    open(engine(), engine().scenes().activeName());
}

}  // namespace game
