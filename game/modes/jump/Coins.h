// A coin on the course: the character touching it adds one coin to the wallet, and the coin goes.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Coins : public vox::Behaviour {
  public:
    void onTriggerBegin(const vox::Contact& contact) override;

  private:
    bool taken_ = false;  // the coin pays once, even if contacts repeat before it is gone
};

}  // namespace game
