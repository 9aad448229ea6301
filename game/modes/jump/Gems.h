// A gem on the course: the character touching it adds two gems to the wallet, and the gem goes.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Gems : public vox::Behaviour {
  public:
    void onTriggerBegin(const vox::Contact& contact) override;

  private:
    bool taken_ = false;  // the gem pays once, even if contacts repeat before it is gone
};

}  // namespace game
