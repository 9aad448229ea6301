// The draw of the big box: one reward object of its set, drawn at random (see RewardDraw).
#pragma once

#include "game/economy/RewardDraw.h"

namespace game {

class RandomDropBigBox : public RewardDraw {};

}  // namespace game
