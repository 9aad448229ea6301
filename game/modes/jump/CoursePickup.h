// Something on the course the character picks up by touching it: it pays its amount into the
// wallet, once, and goes. Coins and gems are the two kinds.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace vox {
class Engine;
}

namespace game {

class CoursePickup : public vox::Behaviour {
  public:
    using Pay = int32_t (*)(vox::Engine& engine, int32_t amount);

    CoursePickup(Pay pay, int32_t amount) : pay_(pay), amount_(amount) {}
    void onTriggerBegin(const vox::Contact& contact) override;

  private:
    Pay pay_;
    int32_t amount_;
    bool taken_ = false;  // it pays once, even if contacts repeat before it is gone
};

}  // namespace game
