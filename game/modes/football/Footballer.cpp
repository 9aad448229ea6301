// What the two footballers share.
#include "game/modes/football/Footballer.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace game {

// The hashes are taken once here, so until this has run CryHash and CelebrateHash return 0.
void Footballer::onStart() {
    cryHash_ = vox::Animator::parameterHash("Cry");
    celebrateHash_ = vox::Animator::parameterHash("Celebrate");
    if (vox::Object* b = object().world().findWithTag("Ball")) ball_ = b->handle();
    body_ = object().get<vox::Body>();
}

bool Footballer::onGround() const {
    vox::Object* feet = checkGround.get();
    // With no feet object the answer is false, so such a footballer never counts as standing on
    // the ground.
    return feet &&
           vox::overlapsCircle(object().world(), feet->position().xy(), kGroundCheckRadius, ground_layers);
}

void Footballer::onDisable() {
    StopCry();
}

void Footballer::onTriggerBegin(const vox::Contact& c) {
    // A flag, not a count: a single end of contact with the ball clears it.
    if (c.otherTag == "Ball") canShoot_ = true;
}

void Footballer::onTriggerEnd(const vox::Contact& c) {
    if (c.otherTag == "Ball") canShoot_ = false;
}

void Footballer::StopCry() {
    CryingDisplay::hide(cryObjs);
}

}  // namespace game
