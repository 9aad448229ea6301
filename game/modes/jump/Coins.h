// A coin on the course: the character touching it adds one coin to the wallet, and the coin goes.
#pragma once

#include "game/modes/jump/CoursePickup.h"
#include "game/shell/Wallet.h"

namespace game {

class Coins : public CoursePickup {
  public:
    Coins() : CoursePickup(wallet::earnCoins, 1) {}
};

}  // namespace game
