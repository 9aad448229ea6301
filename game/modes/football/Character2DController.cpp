// The player's footballer.
#include "game/modes/football/Character2DController.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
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
    _animator = object().get<vox::Animator>();
    _rigidbody = object().get<vox::Body>();
    canShoot = false;
    if (vox::Object* b = object().world().findWithTag("Ball")) _ball = b->handle();
    object().world().time().targetFrameRate = 60;
    grounded = false;
    cryHash = vox::Animator::parameterHash("Cry");
    celebrateHash = vox::Animator::parameterHash("Celebrate");
}

bool Character2DController::refused() const {
    GameController* gc = GameController::Instance();
    return gc && (gc->Scored() || gc->EndMatch());
}

void Character2DController::onFixedStep() {
    if (vox::Body* rb = _rigidbody.get()) {
        float step = object().world().time().fixedDeltaTime();
        rb->setVelocity({horizontalAxis * step * _velocity, rb->velocity().y});
    }
    vox::Object* feet = checkGround.get();
    grounded =
        feet && vox::overlapsCircle(object().world(), feet->position().xy(), kGroundCheckRadius, ground_layers);
}

void Character2DController::onFrame() {
    tears_.follow(_animator.get(), cryHash, cryObjs);
}

void Character2DController::onDisable() {
    StopCry();
}

void Character2DController::onTriggerBegin(const vox::Contact& c) {
    if (c.otherTag == "Ball") canShoot = true;
}

void Character2DController::onTriggerEnd(const vox::Contact& c) {
    if (c.otherTag == "Ball") canShoot = false;
}

void Character2DController::Move(int value) {
    if (refused()) return;
    horizontalAxis = float(value);
}

void Character2DController::StopMove() {
    horizontalAxis = 0;
}

void Character2DController::Jump() {
    if (!refused() && grounded)
        if (vox::Body* rb = _rigidbody.get()) rb->setVelocity({rb->velocity().x, _jumpForce});
    SoundManager::Play(&SoundManager::jump);
}

void Character2DController::Shoot() {
    if (!refused() && canShoot) {
        if (vox::Animator* a = _animator.get()) a->setTrigger("Shoot");
        if (vox::Object* b = _ball.get())
            if (vox::Body* body = b->get<vox::Body>()) body->addForce(kKick);
    }
    SoundManager::Play(&SoundManager::ballKick);
}

void Character2DController::StopCry() {
    CryingDisplay::hide(cryObjs);
}

}  // namespace game
