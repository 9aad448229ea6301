// A small coin reward label: draws a random amount (10 to 34), pays it into the wallet and
// shows it as "x" and the amount. A UI or animation event calls GeneretMonets().
#pragma once

#include "game/modes/jump/RandomCoinLabel.h"

namespace game {

class RandomDropMonets : public RandomCoinLabel {
  public:
    static constexpr int kLowest = 10;
    static constexpr int kAboveHighest = 35;

    RandomDropMonets() : RandomCoinLabel(kLowest, kAboveHighest) {}
};

}  // namespace game
