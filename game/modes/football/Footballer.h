// What the two footballers share: the ball found by its tag at the start, the body they move,
// the ground check under the feet, the kick zone (a trigger that says when the ball may be
// kicked), the animator's "Cry" and "Celebrate" parameters, and the crying display, hidden by
// StopCry and when the footballer is disabled.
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

class Footballer : public vox::Behaviour {
  public:
    static constexpr float kGroundCheckRadius = 0.2f;

    // The vertical velocity a jump gives.
    float _jumpForce = 7;
    // The point under the feet where the ground check is made.
    vox::ObjectHandle checkGround;
    vox::LayerSet ground_layers;
    // The crying display: shown while the footballer cries, hidden by StopCry.
    std::vector<vox::ObjectHandle> cryObjs;

    int CryHash() const { return cryHash_; }
    int CelebrateHash() const { return celebrateHash_; }
    bool CanShoot() const { return canShoot_; }

    void onStart() override;
    void onDisable() override;
    void onTriggerBegin(const vox::Contact& c) override;
    void onTriggerEnd(const vox::Contact& c) override;

    // Hides the crying display, last object first.
    void StopCry();

  protected:
    // Whether the ground layers touch the check point under the feet.
    bool onGround() const;
    // Every frame: the crying display follows `anim`'s "Cry".
    void followTears(const vox::Animator* anim) { tears_.follow(anim, cryHash_, cryObjs); }

    vox::ObjectHandle ball_;
    vox::Ref<vox::Body> body_;
    bool canShoot_ = false;
    int cryHash_ = 0;
    int celebrateHash_ = 0;

  private:
    CryingDisplay tears_;
};

}  // namespace game
