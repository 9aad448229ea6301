// The skater, the score and the run's speed-up.
#include "game/modes/skate/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/Contact.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/SceneManager.h"
#include "game/modes/skate/CameraShake.h"
#include "game/services/InterstitialAd.h"
#include "game/services/ScoreReports.h"
#include "game/shell/SceneNames.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/TextPrefs.h"

namespace game {

namespace {
bool contains(std::string_view tag, std::string_view word) {
    return tag.find(word) != std::string_view::npos;
}
}  // namespace

void Player::visitFields(vox::FieldVisitor& v) {
    v.field("grounds", grounds);
    v.field("jumoForce", jumoForce);
    v.field("canJump", canJump);
    v.field("isDead", isDead);
    v.field("scoreLabel", scoreLabel);
    v.field("bestLabel", bestLabel);
    v.field("myFx", myFx);
    v.field("jumpFx", jumpFx);
    v.field("crashFx", crashFx);
    v.field("BestScore", BestScore);
    v.field("score", score);
}

int Player::wholePart(float points) {
    double whole = std::trunc(double(points));
    if (std::isnan(whole)) return 0;
    return int(std::clamp(whole, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

bool Player::tapped() const {
    if (vox::Input::keyDown(engine(), vox::Key::Space) || vox::Input::padDown(engine(), vox::PadButton::A)) return true;
    return vox::Input::buttonDown(engine(), 0) &&
           vox::Input::pointerPosition(engine()).y <= kTapCeiling * float(vox::Screen::height());
}

void Player::onStart() {
    object().world().time().timeScale = 1;
    startRoutine("InfiniteLoop");
    rb_ = object().get<vox::Body>();
    homeX_ = object().position().x;
    CreateGround();
    canJump = false;
    score = 0;
    shownScore_ = -1;
    showScore();
    TextPrefs& prefs = TextPrefs::shared(engine());
    if (bestLabel) bestLabel->setText("Рекорд: " + std::to_string(prefs.readInt(kBestKey, 0)));
    BestScore = prefs.readInt(kBestKey, 0);
    StoredCounter::skate(engine()).set(BestScore);
}

vox::Routine Player::InfiniteLoop() {
    for (;;) {
        object().world().time().timeScale += kSpeedUp;
        co_await vox::waitSeconds(kSpeedUpEvery);
    }
}

void Player::onFrame() {
    StoredCounter::skate(engine()).set(BestScore);
    vox::Time& t = object().world().time();
    if (isDead) {
        if (vox::Camera* cam = vox::Camera::main(object().world()))
            if (auto* shake = cam->object().get<CameraShake>()) shake->Shake();
        t.timeScale = 1;
        return;
    }
    // A tap while paused would only wait for the resume and jump then, out of the blue.
    if (!canJump || t.timeScale <= 0 || !tapped()) return;
    if (vox::Body* rb = rb_.get()) rb->addForce({0, jumoForce});
    canJump = false;
    if (myFx && !jumpFx.empty()) myFx->playOnce(jumpFx);
}

void Player::onFixedStep() {
    holdPlace();
    if (isDead) return;
    score += kScorePerStep;
    showScore();
}

void Player::holdPlace() {
    // The tiles slide under the skater; where one tile meets the next, Box2D nudges the wheels
    // sideways a little. The skater keeps its place instead of creeping along the road.
    vox::Vec3 p = object().position();
    if (p.x == homeX_) return;
    object().setPosition({homeX_, p.y, p.z});
    if (vox::Body* rb = rb_.get()) rb->setVelocity({0, rb->velocity().y});
}

void Player::showScore() {
    // The label only changes with the whole part, so it is set only then.
    int whole = wholePart(score);
    if (whole == shownScore_) return;
    shownScore_ = whole;
    if (scoreLabel) scoreLabel->setText(std::to_string(whole));
}

void Player::onTriggerBegin(const vox::Contact& contact) {
    const std::string& tag = contact.otherTag;
    if (contains(tag, "Ground")) canJump = true;
    // The skater's body and its feet may both touch the same obstacle: the run ends once, with
    // one reload and one advert request.
    if (!contains(tag, "Enemy") || isDead) return;
    isDead = true;
    invoke("GameOver", 1.0f);
    if (myFx && !crashFx.empty()) myFx->playOnce(crashFx);
}

void Player::GameOver() {
    TextPrefs& prefs = TextPrefs::shared(engine());
    if (double(score) > double(prefs.readInt(kBestKey, 0))) {
        prefs.writeInt(kBestKey, wholePart(score));
        prefs.save();  // written on a thread of its own: the run's last frame goes on
        ReportScore(engine(), kSkateBoard, wholePart(score));
    }
    vox::Engine& e = engine();
    e.time().timeScale = 1;
    if (InterstitialAd* ads = InterstitialAd::S.get()) ads->ShowAd(2);
    e.scenes().load(e.scenes().activeIndex());
}

void Player::GoMenu() {
    vox::Engine& e = engine();
    e.time().timeScale = 1;
    e.scenes().load(scenes::kMenu);
}

void Player::CreateGround() {
    if (grounds.empty()) {
        if (!warnedNoGrounds_) vox::log::warning("Player: no ground tiles to copy");
        warnedNoGrounds_ = true;
        return;
    }
    const vox::TemplateRef& tile = grounds[size_t(vox::random().range(0, int(grounds.size())))];
    vox::instantiate(object().world(), tile, {kTileStartX, 0, 0}, 0);
}

void Player::onDestroy() {
    // However the mode is left (the back key too), the next scene runs at normal speed.
    object().world().time().timeScale = 1;
}

}  // namespace game
