// The net at the back of a goal: a ball that hits it keeps a third of its horizontal speed.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Net : public vox::Behaviour {
  public:
    static constexpr float kKeep = 1.0f / 3.0f;
    void onCollisionBegin(const vox::Contact& c) override;
};

}  // namespace game
