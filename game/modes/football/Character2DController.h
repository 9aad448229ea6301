// The player's footballer on the right half of the pitch, steered by the on-screen buttons (and
// the keys): move left or right while a button is held, jump from the ground, kick the ball when
// it is inside the kick zone around the feet. Every kick sends the ball left, towards the
// computer's goal, and up. A goal pause or the end of the match refuses moves, jumps and kicks;
// the jump and kick sounds answer every press.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/physics/Body.h"
#include "engine/physics/LayerSet.h"
#include "game/modes/football/CryingDisplay.h"

namespace game {

class Character2DController : public vox::Behaviour {
  public:
    static constexpr float kGroundCheckRadius = 0.2f;
    static constexpr vox::Vec2 kKick{-500, 300};

    // Speed factor: the footballer runs at direction × physics step × `_velocity` units a second.
    float _velocity = 500;
    // The vertical velocity a jump gives.
    float _jumpForce = 7;
    // The point under the feet where the ground check is made.
    vox::ObjectHandle checkGround;
    vox::LayerSet ground_layers;
    // The crying display: shown while the footballer cries, hidden by StopCry.
    std::vector<vox::ObjectHandle> cryObjs;

    vox::Animator* Anim() const { return _animator.get(); }
    int CryHash() const { return cryHash; }
    int CelebrateHash() const { return celebrateHash; }
    float HorizontalAxis() const { return horizontalAxis; }
    bool Grounded() const { return grounded; }
    bool CanShoot() const { return canShoot; }

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFixedStep() override;
    void onFrame() override;
    void onDisable() override;
    void onTriggerBegin(const vox::Contact& c) override;
    void onTriggerEnd(const vox::Contact& c) override;

    // Negative moves left, positive right; the magnitude scales the speed.
    void Move(int value);
    void StopMove();
    void Jump();
    void Shoot();
    // Hides the crying display, last object first.
    void StopCry();

  private:
    bool refused() const;

    float horizontalAxis = 0;
    vox::Ref<vox::Body> _rigidbody;
    bool canShoot = false;
    vox::ObjectHandle _ball;
    bool grounded = false;
    vox::Ref<vox::Animator> _animator;
    int cryHash = 0;
    int celebrateHash = 0;
    CryingDisplay tears_;
};

}  // namespace game
