// The football match: clock, score, goal pauses, kick-offs, result, surrender and restart.
#include "game/modes/football/GameController.h"

#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Random.h"
#include "engine/physics/Body.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/modes/football/MatchRecord.h"
#include "game/modes/football/SoundManager.h"
#include "game/modes/football/UIManager.h"
#include "game/shell/SceneNames.h"

namespace game {

namespace {

// A footballer without its controller (a bare test scene) still shows its flags.
void setFlag(vox::Animator* anim, int hash, const char* name, bool on) {
    // A hash of 0 means not known yet: a controller keeps 0 until its onStart has run, and the
    // callers pass 0 when there is no controller. The name is hashed on the spot in both cases, so
    // a flag set before the first frame still reaches the right parameter.
    if (anim) anim->setBool(hash ? hash : vox::Animator::parameterHash(name), on);
}
vox::Animator* animatorOf(const vox::ObjectHandle& h) {
    vox::Object* o = h.get();
    return o ? o->get<vox::Animator>() : nullptr;
}

void setActive(const vox::ObjectHandle& h, bool on) {
    if (vox::Object* o = h.get()) o->setActive(on);
}

void setText(const vox::Ref<vox::Text>& text, std::string s) {
    if (vox::Text* t = text.get()) t->setText(std::move(s));
}

void moveTo(const vox::ObjectHandle& h, vox::Vec3 where) {
    if (vox::Object* o = h.get()) o->setPosition(where);
}

}  // namespace

// Returns a reference, so an assignment such as Generator(engine()) = 1 writes straight into the
// engine's record, which outlives the scene.
int& GameController::Generator(vox::Engine& engine) {
    return matchRecord(engine).generator;
}

// A stream prints a whole float without decimals, so 89 gives "89", where std::to_string would
// give "89.000000". The default six significant digits are enough for the longest match, 86400.
std::string GameController::clockText(float seconds) {
    std::ostringstream s;
    s << seconds;
    return s.str();
}

void GameController::visitFields(vox::FieldVisitor& v) {
    v.field("skyColors", skyColors);
    if (skyColors.size() < UIManager::kMinSkyColors)
        v.invalid("skyColors", "expected at least 5 colours");
    v.field("targetLeft", targetLeft);
    v.field("targetRight", targetRight);
    v.field("ball", ball);
    v.field("playerComputer", playerComputer);
    v.field("player", player);
    v.field("playerController", playerController);
    v.field("aiController", aiController);
    v.field("posLeft", posLeft);
    v.field("posCenter", posCenter);
    v.field("posRight", posRight);
    v.field("pHead", pHead);
    v.field("matchTime", matchTime, vox::FieldRange{1, 86400});
    // The clock ends a match only when it reaches 0 exactly.
    if (matchTime != float(int(matchTime))) v.invalid("matchTime", "expected a whole number");
    v.field("PauseMenu", PauseMenu);
}

void GameController::setTimeScale(double scale) {
    object().world().time().timeScale = scale;
}

void GameController::onCreate() {
    // A second controller leaves here, before it can reset the time scale under a match that the
    // first one holds or runs.
    if (!vox::keepFirstOrDestroyObject(instance_, this)) return;
    vox::Time& t = object().world().time();
    t.targetFrameRate = 60;
    t.timeScale = 1;
}

void GameController::onStart() {
    if (instance_.get() != this) return;
    // Forgets the result of an earlier visit to this scene. While this is 0 the reward display
    // shows "+0".
    Generator(engine()) = 0;
    recordStartPositions();
}

void GameController::onDestroy() {
    // Leaving the scene while paused (the back key, the menu button) must not leave the next
    // scene frozen.
    if (instance_.get() == this) setTimeScale(1);
}

void GameController::recordStartPositions() {
    // Called by both StartGame and onStart, in either order. The first call wins, because by the
    // second one the footballers may have moved and their positions would no longer be the
    // starting ones.
    if (positionsRecorded_) return;
    positionsRecorded_ = true;
    if (vox::Object* o = playerComputer.get()) playerComputerOriginalPos = o->position();
    if (vox::Object* o = player.get()) playerOriginalPos = o->position();
}

void GameController::StartGame() {
    // The menus start the first match before this object's own first frame: the starting
    // positions must be known by then.
    recordStartPositions();
    SetObjectsInMatch(true);
    Reset();
    // A match started from the teams board must not go on with the last result's tears.
    clearFootballerFlags();
    restartClock();
}

// StopCry hides the tears at once, but the crying display follows the animator's "Cry" every
// frame, so the parameter has to be cleared as well. The flags are cleared even where a controller
// is missing, through the animator on the footballer's own object.
void GameController::clearFootballerFlags() {
    if (Character2DController* c = playerController.get()) c->StopCry();
    setPlayerFlag(Flag::Cry, false);
    setPlayerFlag(Flag::Celebrate, false);
    if (AIPlayer* c = aiController.get()) c->StopCry();
    setComputerFlag(Flag::Cry, false);
    setComputerFlag(Flag::Celebrate, false);
}

void GameController::SetObjectsInMatch(bool value) {
    // A match taken off the pitch keeps no clock: it cannot end, nor pay, behind the board.
    if (!value) stopRoutine("RunMatchTime");
    setActive(targetLeft, value);
    setActive(targetRight, value);
    setActive(ball, value);
    setActive(playerComputer, value);
    setActive(player, value);
}

void GameController::restartClock() {
    // One clock at a time: a second one would end the new match at the old one's time.
    stopRoutine("RunMatchTime");
    startRoutine("RunMatchTime");
}

// A new position alone would let the ball carry on with the speed it had when play stopped, so a
// kick-off also sets its velocity to zero.
void GameController::placeBall(vox::Vec3 where) {
    vox::Object* b = ball.get();
    if (!b) return;
    b->setPosition(where);
    if (vox::Body* body = b->get<vox::Body>()) body->setVelocity({0, 0});
}

void GameController::showScore() {
    // The player's goals come second: with goals_ 2 and goalsConceded_ 1 the text is "1 : 2".
    if (UIManager* ui = UIManager::Instance())
        setText(ui->matchScore, std::to_string(goalsConceded_) + " : " + std::to_string(goals_));
}

// Leaves the clock and the animator flags alone. Both callers, StartGame and RestartMatch, clear
// the flags and restart the clock afterwards.
void GameController::Reset() {
    scored_ = false;
    endMatch_ = false;
    goals_ = 0;
    goalsConceded_ = 0;
    showScore();
    moveTo(playerComputer, playerComputerOriginalPos);
    moveTo(player, playerOriginalPos);
    placeBall(posCenter);
    // Both ways of ending a match hide the controls, so a new match has to bring them back.
    if (UIManager* ui = UIManager::Instance()) setActive(ui->controlTypeObj, true);
    SoundManager::Play(&SoundManager::referee);
}

vox::Routine GameController::RunMatchTime() {
    // Counts down a copy, so matchTime keeps the full length for the next match.
    float remaining = matchTime;
    if (UIManager* ui = UIManager::Instance()) setText(ui->timeText, clockText(remaining));
    while (true) {
        co_await vox::waitSeconds(1.0);
        remaining -= 1;
        if (UIManager* ui = UIManager::Instance()) setText(ui->timeText, clockText(remaining));
        // An equality test, so it relies on the whole number visitFields asks for. From 90 the
        // text goes 90, 89 and so on, and the 90th wait brings it to 0 and ends the match; from
        // 90.5 it would step from 0.5 to -0.5 and go on counting.
        if (remaining == 0) {
            endByClock();
            co_return;
        }
    }
}

void GameController::setPlayerFlag(Flag f, bool on) {
    Character2DController* c = playerController.get();
    // The controller's own animator comes first, then the one on the footballer object. With
    // neither, setFlag does nothing.
    vox::Animator* anim = c && c->Anim() ? c->Anim() : animatorOf(player);
    if (f == Flag::Cry)
        setFlag(anim, c ? c->CryHash() : 0, "Cry", on);
    else
        setFlag(anim, c ? c->CelebrateHash() : 0, "Celebrate", on);
}

void GameController::setComputerFlag(Flag f, bool on) {
    AIPlayer* c = aiController.get();
    vox::Animator* anim = c && c->anim ? c->anim.get() : animatorOf(playerComputer);
    if (f == Flag::Cry)
        setFlag(anim, c ? c->CryHash() : 0, "Cry", on);
    else
        setFlag(anim, c ? c->CelebrateHash() : 0, "Celebrate", on);
}

// Decides the result from the two goal counts: with goals_ 1 and goalsConceded_ 2 the player
// cries, the computer celebrates and the result is 1. A missing UIManager costs only the cups, the
// texts and the panel; the flags, the result and the count are still set.
void GameController::endByClock() {
    UIManager* ui = UIManager::Instance();
    std::string gold = ui ? ui->goldCupSprite : "";
    std::string silver = ui ? ui->silverCupSprite : "";
    if (goals_ < goalsConceded_) {
        setPlayerFlag(Flag::Cry, true);
        setComputerFlag(Flag::Celebrate, true);
        if (ui) ui->SetCup(gold, silver, "ПОРАЖЕНИЕ:(!");
        Generator(engine()) = 1;
        SoundManager::Play(&SoundManager::matchLost);
    } else if (goals_ == goalsConceded_) {
        setPlayerFlag(Flag::Celebrate, true);
        setComputerFlag(Flag::Celebrate, true);
        // A draw gives gold to both sides, and both footballers celebrate.
        if (ui) ui->SetCup(gold, gold, "НИЧЬЯ!");
        Generator(engine()) = 2;
        SoundManager::Play(&SoundManager::matchWon);
    } else {
        setPlayerFlag(Flag::Celebrate, true);
        setComputerFlag(Flag::Cry, true);
        if (ui) ui->SetCup(silver, gold, "ПОБЕДА!");
        Generator(engine()) = 3;
        SoundManager::Play(&SoundManager::matchWon);
    }
    // The result and this count must be in the record before the panel is shown below: the reward
    // display reads both at the moment it becomes active, and it pays only if ended differs from
    // paid.
    ++matchRecord(engine()).ended;
    endMatch_ = true;
    if (ui) {
        setActive(ui->controlTypeObj, false);
        setActive(ui->inGameButtons, true);
    }
}

void GameController::ScoredAgainst(bool netOfAIPlayer) {
    // The ball can still roll into a net after the end; such a goal must not change a score that
    // has already been judged.
    if (endMatch_) return;
    scored_ = true;
    if (netOfAIPlayer) {
        ++goals_;
        setComputerFlag(Flag::Cry, true);
    } else {
        ++goalsConceded_;
        setPlayerFlag(Flag::Cry, true);
    }
    showScore();
    // This routine is not the one that restartClock and Surrender stop by name, so it outlives the
    // end of the match and has to test for that itself.
    startRoutine(ContinueMatch(netOfAIPlayer));
}

vox::Routine GameController::ContinueMatch(bool netOfAIPlayer) {
    co_await vox::waitSeconds(2.0);
    // The match clock is not stopped by a goal, so a match can end during these 2 s, as when the
    // goal falls with 1 s left. Going on would move the footballers and clear the "Cry" that
    // belongs to the result.
    if (endMatch_) co_return;
    moveTo(playerComputer, playerComputerOriginalPos);
    setComputerFlag(Flag::Cry, false);
    moveTo(player, playerOriginalPos);
    setPlayerFlag(Flag::Cry, false);
    // The side that conceded kicks off.
    placeBall(netOfAIPlayer ? posLeft : posRight);
    // Cleared after both footballers and the ball are back in place, so Scored() stays true
    // through the whole pause.
    scored_ = false;
    SoundManager::Play(&SoundManager::referee);
}

void GameController::RestartMatch() {
    // Hidden first, so that the panel becomes active anew when this match ends; that is what makes
    // the reward display run again.
    if (UIManager* ui = UIManager::Instance()) setActive(ui->inGameButtons, false);
    Reset();
    clearFootballerFlags();
    ChangeSkyColor();
    restartClock();
}

void GameController::Surrender() {
    // Stopped first, or the clock could later reach 0 and judge a match already given up. Unlike
    // endByClock, a surrender leaves the match record untouched, so the reward display finds
    // nothing new to pay.
    stopRoutine("RunMatchTime");
    setPlayerFlag(Flag::Cry, true);
    setComputerFlag(Flag::Celebrate, true);
    UIManager* ui = UIManager::Instance();
    if (ui) ui->SetCup(ui->goldCupSprite, ui->silverCupSprite, "YOU LOSE !");
    SoundManager::Play(&SoundManager::matchLost);
    scored_ = false;
    // From here goals no longer count, and a kick-off still waiting after a goal gives up when it
    // wakes.
    endMatch_ = true;
    if (ui) {
        setActive(ui->inGameButtons, true);
        setActive(ui->controlTypeObj, false);
    }
}

void GameController::PauseGame() {
    setTimeScale(0);
    setActive(PauseMenu, true);
}

void GameController::ResumeGame() {
    setTimeScale(1);
    setActive(PauseMenu, false);
}

void GameController::ExitToMenu() {
    engine().scenes().load(scenes::kMenu);
    // The pause menu leaves the time scale at 0, so the way out has to set it back to 1.
    setTimeScale(1);
}

void GameController::ChangeSkyColor() {
    if (skyColors.empty()) return;
    // At most the first 5 colours are used: 3 colours give indexes 0 to 2, 8 colours give 0 to 4.
    // The upper bound of range is left out, so the index stays inside the list.
    int count = int(std::min(skyColors.size(), UIManager::kMinSkyColors));
    if (vox::Camera* cam = vox::Camera::main(object().world()))
        cam->setBackground(skyColors[size_t(vox::random().range(0, count))]);
}

}  // namespace game
