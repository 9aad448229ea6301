// A gem on the course: the character touching it adds two gems to the wallet, and the gem goes.
#pragma once

#include "game/modes/jump/CoursePickup.h"
#include "game/shell/Wallet.h"

namespace game {

class Gems : public CoursePickup {
  public:
    Gems() : CoursePickup(wallet::earnGems, 2) {}
};

}  // namespace game
