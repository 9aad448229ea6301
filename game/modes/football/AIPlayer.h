// The computer's footballer: it defends the left goal and attacks to the right. No plan and no
// memory: every frame it compares its position with the ball's and with its defence point, runs
// by four rules, kicks once each time the ball comes into its kick zone, and jumps when the ball
// is near its head while it stands on the ground. Its strength is its designer values: speed,
// defence range and jump.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerSet.h"
#include "game/modes/football/Footballer.h"

namespace game {

class AIPlayer : public Footballer {
  public:
    static constexpr float kHeadCheckRadius = 1.0f;
    static constexpr vox::Vec2 kKick{750, 300};

    // Horizontal speed in units a second.
    float _velocity = 4;
    // Within this horizontal distance of the ball the opponent goes for it.
    float rangeOfDefense = 4;
    // The defence point; only its horizontal position counts.
    vox::ObjectHandle defensePos;
    vox::ObjectHandle checkHead;
    bool grounded = false;
    bool canHead = false;
    vox::LayerSet ball_layer;
    vox::Ref<vox::Animator> anim;

    void SetCryHash(int h) { cryHash_ = h; }
    void SetCelebrateHash(int h) { celebrateHash_ = h; }

    void visitFields(vox::FieldVisitor& v) override;
    void onFixedStep() override;
    void onFrame() override;

    // Glides to the ball's horizontal position over 2 s (nothing in the game calls it).
    void Attack();
    vox::Routine MoveObject(vox::ObjectHandle thisTransform, vox::Vec3 startPos, vox::Vec3 endPos,
                            float time);

  private:
    void TurnBack();
    void Shoot();
    void Jump();
    void setHorizontal(float vx);
};

}  // namespace game
