// The player's footballer on the right half of the pitch, steered by the on-screen buttons (and
// the keys): move left or right while a button is held, jump from the ground, kick the ball when
// it is inside the kick zone around the feet. Every kick sends the ball left, towards the
// computer's goal, and up. A goal pause or the end of the match refuses moves, jumps and kicks;
// the jump and kick sounds answer every press.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/modes/football/Footballer.h"

namespace game {

class Character2DController : public Footballer {
  public:
    static constexpr vox::Vec2 kKick{-500, 300};

    // Speed factor: the footballer runs at direction × physics step × `_velocity` units a second.
    float _velocity = 500;

    vox::Animator* Anim() const { return _animator.get(); }
    float HorizontalAxis() const { return horizontalAxis; }
    bool Grounded() const { return grounded; }

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFixedStep() override;
    void onFrame() override;

    // Negative moves left, positive right; the magnitude scales the speed.
    void Move(int value);
    void StopMove();
    void Jump();
    void Shoot();

  private:
    bool refused() const;

    float horizontalAxis = 0;
    bool grounded = false;
    vox::Ref<vox::Animator> _animator;
};

}  // namespace game
