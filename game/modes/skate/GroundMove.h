// A ground tile of the skate course: it slides 0.05 units to the left every physics step, at
// height 0, and once it is at −10 or beyond it asks the scene's Player for the next tile and goes.
// A tile made during the physics steps of a frame still moves in every later step of that frame,
// so the tiles keep their spacing however many steps a frame takes at a high time scale.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class GroundMove : public vox::Behaviour {
  public:
    static constexpr float kStep = 0.05f;
    static constexpr float kEndX = -10;

    void onCreate() override;
    void onFixedStep() override;

  private:
    // The physics steps this tile has moved in, and the game time of the first one (counted in
    // this scene's steps, whatever step length an earlier scene had).
    int64_t moved_ = 0;
    double firstStep_ = 0;
    bool replaced_ = false;  // the next tile was asked for; this one is on its way out
};

}  // namespace game
