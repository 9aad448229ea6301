// Asks for a 1920 × 1080 screen, the size the game is laid out for, without leaving or entering
// full screen.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Scaller : public vox::Behaviour {
  public:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    void onCreate() override;
};

}  // namespace game
