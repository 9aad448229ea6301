// The player's footballer.
#include "game/modes/football/Character2DController.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/modes/football/GameController.h"
#include "game/modes/football/SoundManager.h"

namespace game {

void Character2DController::visitFields(vox::FieldVisitor& v) {
    v.field("_velocity", _velocity);
    v.field("_jumpForce", _jumpForce);
    v.field("checkGround", checkGround);
    ground_layers.visit(v, "ground_layers");
    v.field("cryObjs", cryObjs);
}

void Character2DController::onStart() {
    // The shared start runs first, so the values set below have the last word.
    Footballer::onStart();
    _animator = object().get<vox::Animator>();
    canShoot_ = false;
    // This applies to the whole world's clock, not just to this footballer.
    object().world().time().targetFrameRate = 60;
    grounded = false;
}

// With no match controller nothing is refused.
bool Character2DController::refused() const {
    GameController* gc = GameController::Instance();
    return gc && (gc->Scored() || gc->EndMatch());
}

void Character2DController::onFixedStep() {
    if (vox::Body* rb = body_.get()) {
        float step = object().world().time().fixedDeltaTime();
        // At a physics step of 0.02 s, direction 1 gives 1 × 0.02 × 500 = 10 units a second. It is
        // set anew every step, so direction 0 stops the run at the next one.
        rb->setVelocity({horizontalAxis * step * _velocity, rb->velocity().y});
    }
    grounded = onGround();
}

void Character2DController::onFrame() {
    followTears(_animator.get());
}

void Character2DController::Move(int value) {
    if (refused()) return;
    horizontalAxis = float(value);
}

// Not subject to refused(): a button let go during a goal pause must still end the run, or the old
// direction would persist.
void Character2DController::StopMove() {
    horizontalAxis = 0;
}

void Character2DController::Jump() {
    // `grounded` dates from the last physics step, and the upward speed is set outright, not added
    // to.
    if (!refused() && grounded)
        if (vox::Body* rb = body_.get()) rb->setVelocity({rb->velocity().x, _jumpForce});
    SoundManager::Play(&SoundManager::jump);
}

void Character2DController::Shoot() {
    // canShoot_ is not cleared here, unlike in AIPlayer::Shoot, so the kick itself does not use up
    // the chance for another press.
    if (!refused() && canShoot_) {
        if (vox::Animator* a = _animator.get()) a->setTrigger("Shoot");
        if (vox::Object* b = ball_.get())
            if (vox::Body* body = b->get<vox::Body>()) body->addForce(kKick);
    }
    SoundManager::Play(&SoundManager::ballKick);
}

}  // namespace game
