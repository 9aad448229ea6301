// A finger on the screen, as the game reads it each frame.
#pragma once

#include "engine/core/Math.h"

namespace vox {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position{};  // canvas pixels, y up
    Vec2 delta{};     // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace vox
