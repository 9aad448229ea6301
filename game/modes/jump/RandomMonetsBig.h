// A big coin reward label: draws a random amount (35 to 99), pays it into the wallet and
// shows it as "x" and the amount. A UI or animation event calls GeneretMonets().
#pragma once

#include "game/modes/jump/RandomCoinLabel.h"

namespace game {

class RandomMonetsBig : public RandomCoinLabel {
  public:
    static constexpr int kLowest = 35;
    static constexpr int kAboveHighest = 100;

    RandomMonetsBig() : RandomCoinLabel(kLowest, kAboveHighest) {}
};

}  // namespace game
