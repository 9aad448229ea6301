// For tests of play itself: marks the first-run calibration offer as made, so that the mode starts
// at once instead of holding still under the "Настроим голос?" card.
#pragma once

#include "engine/store/ProgressStore.h"
#include "game/voice/CalibrationOffer.h"

namespace voxtest {

inline void offerSeen(vox::Engine& engine) {
    vox::progressStore(engine).writeInt(game::CalibrationOffer::kOfferedKey, 1);
}

}  // namespace voxtest
