// The match ball.
#include "game/modes/football/Ball.h"

#include "engine/runtime/Instantiate.h"
#include "game/modes/football/GameController.h"
#include "game/modes/football/SoundManager.h"
#include "game/services/ScoreReports.h"
#include "game/shell/StoredCounter.h"

namespace game {

void Ball::visitFields(vox::FieldVisitor& v) {
    v.field("_effect", _effect);
    v.field("rigid2D", rigid2D);
}

void Ball::onStart() {
    // A body set by the designer wins; the object's own is looked up only when the field is empty.
    if (!rigid2D) rigid2D = object().get<vox::Body>();
    if (vox::Body* rb = rigid2D.get()) rb->addForce(object().up() * kStartForce);
    // The goal count as stored, should the records panel not have loaded it in this run.
    StoredCounter::gols(engine()).load();
}

void Ball::onCollisionBegin(const vox::Contact& c) {
    GameController* gc = GameController::Instance();
    // Without a match controller a header still sparks and sounds; only a goal being shown
    // silences it. The crossbar below sounds in either case.
    if (c.otherTag == "Head" && !(gc && gc->Scored())) {
        if (!_effect.empty()) vox::instantiate(object().world(), _effect, object().position(), object().rotation());
        SoundManager::Play(&SoundManager::ballHit);
    } else if (c.otherTag == "UpCol") {
        SoundManager::Play(&SoundManager::crossBarHit);
    }
}

void Ball::onTriggerBegin(const vox::Contact& c) {
    GameController* gc = GameController::Instance();
    // Here a missing controller ends the matter, as there is nobody to report the goal to.
    if (!gc || gc->Scored()) return;
    // The right net is the player's, so this goal is the computer's: the statistic and the score
    // report are left alone.
    if (c.otherTag == "RightNet") {
        gc->ScoredAgainst(false);
        SoundManager::Play(&SoundManager::goal);
    } else if (c.otherTag == "LeftNet") {
        // True means the computer's net on the left was hit, false the player's on the right.
        gc->ScoredAgainst(true);
        StoredCounter::gols(engine()).add(1);
        ReportScore(engine(), kFootballGoalsBoard, 1);
        SoundManager::Play(&SoundManager::goal);
    }
}

}  // namespace game
