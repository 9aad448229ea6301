// A level marked on the calibration screen's meter and graph: a measured level (the room, the
// hum, the shout) or a threshold it gives (walking, jumping), with its colour and caption.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace game {

struct LevelMark {
    float db = 0;
    vox::Color color = vox::Color::white();
    std::string label;
    bool threshold = false;  // a threshold (drawn across, captioned below) or a measured level
};

}  // namespace game
