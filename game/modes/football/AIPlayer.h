// The computer's footballer: it defends the left goal and attacks to the right. No plan and no
// memory: every frame it compares its position with the ball's and with its defence point, runs
// by four rules, kicks once each time the ball comes into its kick zone, and jumps when the ball
// is near its head while it stands on the ground. Its strength is its designer values: speed,
// defence range and jump.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Body.h"
#include "engine/physics/LayerSet.h"
#include "game/modes/football/CryingDisplay.h"

namespace game {

class AIPlayer : public vox::Behaviour {
  public:
    static constexpr float kGroundCheckRadius = 0.2f;
    static constexpr float kHeadCheckRadius = 1.0f;
    static constexpr vox::Vec2 kKick{750, 300};

    // Horizontal speed in units a second.
    float _velocity = 4;
    // Within this horizontal distance of the ball the opponent goes for it.
    float rangeOfDefense = 4;
    // The defence point; only its horizontal position counts.
    vox::ObjectHandle defensePos;
    vox::ObjectHandle checkGround;
    vox::ObjectHandle checkHead;
    bool grounded = false;
    bool canHead = false;
    vox::LayerSet ground_layers;
    vox::LayerSet ball_layer;
    float _jumpForce = 7;
    vox::Ref<vox::Animator> anim;
    std::vector<vox::ObjectHandle> cryObjs;

    int CryHash() const { return cryHash_; }
    void SetCryHash(int h) { cryHash_ = h; }
    int CelebrateHash() const { return celebrateHash_; }
    void SetCelebrateHash(int h) { celebrateHash_ = h; }
    bool CanShoot() const { return canShoot; }

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFixedStep() override;
    void onFrame() override;
    void onDisable() override;
    void onTriggerBegin(const vox::Contact& c) override;
    void onTriggerEnd(const vox::Contact& c) override;

    // Hides the crying display, last object first.
    void StopCry();
    // Glides to the ball's horizontal position over 2 s (nothing in the game calls it).
    void Attack();
    vox::Routine MoveObject(vox::ObjectHandle thisTransform, vox::Vec3 startPos, vox::Vec3 endPos,
                            float time);

  private:
    void TurnBack();
    void Shoot();
    void Jump();
    void setHorizontal(float vx);

    vox::ObjectHandle _ball;
    vox::Ref<vox::Body> _rigidbody;
    bool canShoot = false;
    int cryHash_ = 0;
    int celebrateHash_ = 0;
    CryingDisplay tears_;
};

}  // namespace game
