// The computer's footballer.
#include "game/modes/football/AIPlayer.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/modes/football/GameController.h"
#include "game/modes/football/SoundManager.h"

namespace game {

void AIPlayer::visitFields(vox::FieldVisitor& v) {
    v.field("_velocity", _velocity);
    v.field("rangeOfDefense", rangeOfDefense);
    v.field("defensePos", defensePos);
    v.field("checkGround", checkGround);
    v.field("checkHead", checkHead);
    v.field("grounded", grounded);
    v.field("canHead", canHead);
    ground_layers.visit(v, "ground_layers");
    ball_layer.visit(v, "ball_layer");
    v.field("_jumpForce", _jumpForce);
    v.field("anim", anim);
    v.field("cryObjs", cryObjs);
}

// Both flags are measured once a physics step, and onFrame decides by the latest result.
void AIPlayer::onFixedStep() {
    grounded = onGround();
    vox::Object* head = checkHead.get();
    // Without a head point canHead stays false, so the footballer never jumps.
    canHead = head && vox::overlapsCircle(object().world(), head->position().xy(), kHeadCheckRadius, ball_layer);
}

// Replaces only the sideways speed; the vertical one is kept, so running does not cut a jump or a
// fall short.
void AIPlayer::setHorizontal(float vx) {
    if (vox::Body* rb = body_.get()) rb->setVelocity({vx, rb->velocity().y});
}

void AIPlayer::onFrame() {
    // Comes before the early returns, so the tears still start and stop during a goal pause and
    // after the match.
    followTears(anim.get());
    GameController* gc = GameController::Instance();
    if (gc && (gc->Scored() || gc->EndMatch())) return;
    // A paused game makes no decisions: with no physics step to leave the ground, a jump would
    // be made (and heard) again every frame.
    if (object().world().time().timeScale == 0) return;
    vox::Object* ball = ball_.get();
    if (!ball) return;
    float x = object().position().x;
    float b = ball->position().x;
    vox::Object* defense = defensePos.get();
    // With no defence point its own position stands in, so it is never right of the point and
    // simply waits while the ball is far.
    float defenseX = defense ? defense->position().x : x;
    // With a range of 4, standing at −2 and the ball at 3, the distance is 5: it runs back if its
    // defence point is at −6. A ball exactly 4 away is still chased.
    if (std::fabs(b - x) > rangeOfDefense) {
        if (x > defenseX)
            TurnBack();
        else
            setHorizontal(0);  // waits at or behind its defence point
    } else {
        setHorizontal(b > x ? _velocity : -_velocity);  // a ball level with it is behind it
    }
    if (canShoot_) Shoot();
    if (canHead && grounded) Jump();
}

// Back towards its own goal.
void AIPlayer::TurnBack() {
    setHorizontal(-_velocity);
}

// The flag is cleared at once, otherwise onFrame would kick again in the next frame.
void AIPlayer::Shoot() {
    canShoot_ = false;
    if (vox::Object* b = ball_.get())
        if (vox::Body* body = b->get<vox::Body>()) body->addForce(kKick);
    SoundManager::Play(&SoundManager::ballKick);
}

void AIPlayer::Jump() {
    if (vox::Body* rb = body_.get()) rb->setVelocity({rb->velocity().x, _jumpForce});
    SoundManager::Play(&SoundManager::jump);
}

// The target is taken once, at the call; a ball that moves on is not followed. Height stays its
// own.
void AIPlayer::Attack() {
    vox::Object* ball = ball_.get();
    if (!ball) return;
    vox::Vec3 start = object().position();
    vox::Vec3 end{ball->position().x, start.y, 0};
    startRoutine(MoveObject(object().handle(), start, end, 2.0f));
}

// `i` is the share of the way done: over 2 s the rate is 0.5, so a frame of 0.02 s adds 0.01.
// `time` must be above 0, as it divides.
vox::Routine AIPlayer::MoveObject(vox::ObjectHandle thisTransform, vox::Vec3 startPos,
                                  vox::Vec3 endPos, float time) {
    float i = 0;
    float rate = 1.0f / time;
    while (i < 1) {
        i += object().world().time().deltaTime() * rate;
        // The last frame usually overshoots, say to 1.005; clamped to 1 it lands exactly on
        // endPos.
        float t = vox::clamp01(i);
        if (vox::Object* o = thisTransform.get())
            o->setPosition(startPos + (endPos - startPos) * t);
        co_await vox::nextFrame();
    }
}

}  // namespace game
