// The draw of the box: one reward object of its set, drawn at random (see RewardDraw).
#pragma once

#include "game/economy/RewardDraw.h"

namespace game {

class RandomDropBox : public RewardDraw {};

}  // namespace game
