// The voice jumper on a strip of ground: what each voice level does, the air speed limit, the
// deaths and the pause, with the level set straight on the analyser.
#include "game/modes/jump/VoiceJump.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Contact.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Slider.h"
#include "game/modes/jump/GameManager.h"
#include "game/services/InterstitialAd.h"
#include "game/voice/AudioVisualizer.h"
#include "tests/support/CaseNames.h"

using namespace vox;
using game::GameManager;
using game::VoiceJump;

namespace {

// A character standing on a long ground strip, a jump slider from −20 dB to 0 dB set at −20 dB
// (the slider of the voice table), and an analyser whose level the test sets by hand.
struct JumperFixture {
    vox::testing::Harness h;
    Object* player = nullptr;
    VoiceJump* jumper = nullptr;
    Body* body = nullptr;
    Slider* slider = nullptr;
    GameManager* run = nullptr;
    game::AudioVisualizer* analyser = nullptr;
    Object* pauseMenu = nullptr;

    JumperFixture() {
        World& w = h.world();
        Object* ground = w.create("Ground");
        ground->setTag("Ground");
        ground->setPosition({0, -1});
        auto* floor = ground->add<Collider>();
        floor->setBox({200, 1});
        floor->setMaterial(0.1f, 0);

        Object* meter = w.create("Analyser");
        analyser = meter->add<game::AudioVisualizer>();
        analyser->setEnabled(false);  // the test sets the level; nothing measures over it
        // The jumper reads the level through this static pointer. Each fixture sets it anew, so a
        // test that clears it does not affect the next one.
        game::AudioVisualizer::_instance = analyser;

        slider = w.create("JumpSlider")->add<Slider>();
        slider->setRange(-20, 0);
        slider->setValue(-20);
        pauseMenu = w.create("PauseMenu");
        run = w.create("GameManager")->add<GameManager>();
        w.create("InterstitialAd")->add<game::InterstitialAd>();

        player = w.create("PlayerSprite");
        player->setTag("Player");
        player->setPosition({0, 0});
        body = player->add<Body>();
        // Without this the round collider could roll along the ground and turn the sprite with it.
        body->setFixedRotation(true);
        auto* round = player->add<Collider>();
        round->setCircle(0.45f);
        round->setMaterial(0.1f, 0);
        player->add<Animator>();
        Object* eye = w.create("Eye", player);
        eye->add<SpriteRenderer>()->setSprite("eye");
        Object* notes = w.create("Notes", player);
        auto* emitter = notes->add<ParticleEmitter>();
        // Added after the body, collider and animator it works with, and wired up below before the
        // first frame runs.
        jumper = player->add<VoiceJump>();
        jumper->jumpSlider = slider;
        jumper->multiply = 2;
        jumper->eye = eye->get<SpriteRenderer>();
        jumper->deadEyeSpr = "eye_dead";
        jumper->particleMelodie = emitter;
        jumper->PauseMenu = pauseMenu->handle();
    }
    // Past the start-up reset, with control handed to the voice.
    void waitForControl() {
        // The character counts as dead until the start-up reset is over, so both conditions are
        // needed. A failed ASSERT leaves just this helper; the calling test would carry on.
        ASSERT_TRUE(h.stepUntil([&] { return !jumper->isDead && jumper->isGrounded; }, 3.0));
    }
    float walkParam() { return player->get<Animator>()->getFloat("walk"); }
    bool notesOn() { return jumper->particleMelodie->emitting(); }
    static Contact touching(const std::string& tag) {
        Contact c;
        c.otherTag = tag;
        c.trigger = true;
        return c;
    }
};

struct VoiceCase {
    float db;
    bool walks, jumps;
};

// GoogleTest finds this by its name and prints a failing case as "-15 dB" instead of raw bytes.
void PrintTo(const VoiceCase& c, std::ostream* os) {
    *os << c.db << " dB";
}

class VoiceLevelTest : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceLevelTest, WalksAndJumpsByLevel) {
    const VoiceCase c = GetParam();
    JumperFixture f;
    f.waitForControl();
    // Measured only after the character has settled on the ground, so the drop at the start does
    // not count as movement.
    float x0 = f.player->position().x, y0 = f.player->position().y;
    f.analyser->dbValue = c.db;
    f.h.stepSeconds(0.3);
    // The animator's "walk" value is 0.2 while walking and 0 otherwise, with nothing in between.
    EXPECT_EQ(f.walkParam(), c.walks ? 0.2f : 0.0f);
    EXPECT_EQ(f.notesOn(), c.walks);
    EXPECT_EQ(f.player->position().x > x0 + 0.05f, c.walks);
    // The margins of 0.05 across and 0.3 up keep small shifts from the contact with the ground
    // from counting as a walk or a jump.
    EXPECT_EQ(f.player->position().y > y0 + 0.3f, c.jumps);
}

// Walking covers −60 to −9 dB and jumping −20 to 0 dB, so the two overlap: −30 only walks, −15
// does both, −5 only jumps and 5 does neither. The pairs −9/−8.9 and −60/−60.1 sit on either side
// of the walking limits.
INSTANTIATE_TEST_SUITE_P(SliderAtMinus20, VoiceLevelTest,
                         ::testing::Values(VoiceCase{-30, true, false}, VoiceCase{-15, true, true},
                                           VoiceCase{-5, false, true}, VoiceCase{5, false, false},
                                           VoiceCase{-9, true, true}, VoiceCase{-8.9f, false, true},
                                           VoiceCase{-60, true, false},
                                           VoiceCase{-60.1f, false, false},
                                           VoiceCase{-160, false, false},
                                           VoiceCase{0, false, true}),
                         [](const auto& info) {
                             // Levels such as "-8.9 dB" contain characters that GoogleTest does
                             // not accept in test names, so the text goes through caseName first.
                             // The names must also stay different from each other.
                             std::ostringstream s;
                             s << info.param.db << " dB";
                             return voxtest::caseName(s.str());
                         });

TEST(VoiceJumpControl, LevelsAtTheEdgesOfTheRanges) {
    // threshold −20, slider maximum 0, walking from −60
    auto c = VoiceJump::controlFor(-9, -20, 0, -60, true);
    // The upper walking limit belongs to the range: −9 still walks, −8.9 no longer does.
    EXPECT_TRUE(c.walk);
    EXPECT_FALSE(VoiceJump::controlFor(-8.9f, -20, 0, -60, true).walk);
    // Both ends of the jump range count as well: the threshold itself and the slider's maximum
    // still jump, and 0.1 above the maximum does not.
    EXPECT_TRUE(VoiceJump::controlFor(-20, -20, 0, -60, true).jump);
    EXPECT_TRUE(VoiceJump::controlFor(0, -20, 0, -60, true).jump);
    EXPECT_FALSE(VoiceJump::controlFor(0.1f, -20, 0, -60, true).jump);
    EXPECT_FALSE(VoiceJump::controlFor(-5, -20, 0, -60, false).jump);  // only from the ground
}

TEST(VoiceJumpControl, SpeedLimitsKeepTheDirection) {
    // The flag picks the limit: true takes 4, false takes 7. {6, 8} has length 10, so it shrinks
    // to {2.4, 3.2} or {4.2, 5.6} with its slope of 8/6 kept.
    Vec2 v = VoiceJump::limitSpeed({6, 8}, true, 4, 7);
    EXPECT_NEAR(v.length(), 4, 1e-5);
    EXPECT_NEAR(v.y / v.x, 8.0f / 6.0f, 1e-5);
    EXPECT_NEAR(VoiceJump::limitSpeed({6, 8}, false, 4, 7).length(), 7, 1e-5);
    // Length 3 is under the limit, so the vector comes back untouched and can be compared without
    // a tolerance.
    EXPECT_EQ(VoiceJump::limitSpeed({3, 0}, true, 4, 7), (Vec2{3, 0}));
}

TEST(VoiceJumpBehaviour, AHeldShoutRisesNoFasterThanTheAirLimit) {
    JumperFixture f;
    f.jumper->maxSpeedJ = 4;
    f.waitForControl();
    // −5 dB jumps without walking, so the speed measured below is the rise alone.
    f.analyser->dbValue = -5;
    // Pushed in every step until the ground contact ends: the take-off is far above the limit...
    ASSERT_TRUE(f.h.stepUntil([&] { return !f.jumper->isGrounded; }, 1.0));
    EXPECT_GT(f.body->velocity().y, 6.0f);
    // ...and from the first step in the air on, the rise is held to it (gravity adds one step).
    f.h.step(2);
    // The loop reads the speed before each step and keeps the largest value, so a single frame
    // over the limit is enough to fail.
    float fastest = 0;
    for (int i = 0; i < 30; ++i, f.h.step())
        fastest = std::max(fastest, f.body->velocity().length());
    // One physics step of gravity adds 9.81 × 0.02, about 0.196, which puts the bound near 4.197.
    EXPECT_LE(fastest, 4 + 9.81f * 0.02f + 1e-3f);
}

TEST(VoiceJumpBehaviour, MultiplyZeroNeverJumps) {
    JumperFixture f;
    f.jumper->multiply = 0;
    f.waitForControl();
    float y0 = f.player->position().y;
    // A level that does jump in the cases above, so only the zero factor can hold the character
    // down.
    f.analyser->dbValue = -5;
    f.h.stepSeconds(0.5);
    EXPECT_NEAR(f.player->position().y, y0, 0.05f);
}

TEST(VoiceJumpBehaviour, NoAnalyserNoControl) {
    JumperFixture f;
    f.waitForControl();
    // Cleared after control has been handed over: the jumper has to cope with a missing analyser
    // in any frame, not just at its start.
    game::AudioVisualizer::_instance = nullptr;
    float x0 = f.player->position().x;
    f.h.stepSeconds(0.5);
    EXPECT_NEAR(f.player->position().x, x0, 1e-3f);
}

TEST(VoiceJumpBehaviour, TheSliderSetsTheThreshold) {
    JumperFixture f;
    f.waitForControl();
    EXPECT_FLOAT_EQ(f.jumper->dbValJumpRange, -20);
    f.slider->setValue(-12);
    // Checked with no frame in between: the threshold follows the slider at once.
    EXPECT_FLOAT_EQ(f.jumper->dbValJumpRange, -12);
    f.analyser->dbValue = -15;  // a jump at −20, only a walk at −12
    float y0 = f.player->position().y;
    f.h.stepSeconds(0.3);
    EXPECT_NEAR(f.player->position().y, y0, 0.05f);
}

TEST(VoiceJumpBehaviour, AnEnemyFreezesTheCharacterAndKeepsTheTopScore) {
    JumperFixture f;
    progressStore(f.h.engine()).writeInt("TOPSCORE", 3);
    f.waitForControl();
    // Higher than the stored 3 on purpose. This death does not write it, so the store still holds
    // 3 at the end, unlike a death in water.
    f.run->score = 7;
    // Walking first gives the death a movement to freeze and notes to switch off.
    f.analyser->dbValue = -30;
    f.h.stepSeconds(0.2);
    f.jumper->onTriggerBegin(JumperFixture::touching("Enemy"));
    EXPECT_TRUE(f.jumper->isDead);
    EXPECT_TRUE(f.run->GameOver);
    EXPECT_EQ(f.jumper->eye->sprite(), "eye_dead");
    EXPECT_FALSE(f.notesOn());
    f.h.step();
    EXPECT_TRUE(f.body->kinematic());
    EXPECT_EQ(f.body->velocity(), (Vec2{0, 0}));
    // A second enemy touched while dying starts no second death: one reload, one advert request.
    f.jumper->onTriggerBegin(JumperFixture::touching("Enemy"));
    const int requests = game::InterstitialAd::countPress(f.h.engine());
    // Together with the single frame above this stays just short of one second, and the 0.1 that
    // follows goes past it. The request must fall in that gap.
    f.h.stepSeconds(0.95);
    EXPECT_EQ(game::InterstitialAd::countPress(f.h.engine()), requests);
    f.h.stepSeconds(0.1);
    // Exactly one more: a second enemy that started its own death would have added another.
    EXPECT_EQ(game::InterstitialAd::countPress(f.h.engine()), requests + 1);
    EXPECT_FALSE(f.body->kinematic());
    // Released again and with a collider that no longer blocks, the character is free to fall
    // through the ground.
    EXPECT_TRUE(f.player->get<Collider>()->trigger());
    EXPECT_EQ(progressStore(f.h.engine()).readInt("TOPSCORE", -1), 3);
}

TEST(VoiceJumpBehaviour, WaterStoresTheTopScoreAtOnceAndSplashes) {
    JumperFixture f;
    progressStore(f.h.engine()).writeInt("TOPSCORE", 3);
    f.jumper->splash = TemplateRef{"Splash"};
    f.waitForControl();
    f.run->score = 7;
    f.jumper->onTriggerBegin(JumperFixture::touching("Water"));
    EXPECT_EQ(progressStore(f.h.engine()).readInt("TOPSCORE", -1), 7);
    // Score 0 and a cleared GameOver are the marks of the manager's Reset, which stores the higher
    // score before it clears it.
    EXPECT_EQ(f.run->score, 0);
    EXPECT_FALSE(f.run->GameOver);  // the next play-through has begun while the reload waits
    EXPECT_TRUE(f.jumper->isDead);
    EXPECT_TRUE(f.player->get<Collider>()->trigger());
    EXPECT_TRUE(f.jumper->isInvoking("Restart"));
    Object* splash = f.h.find("Splash");
    ASSERT_TRUE(splash);
    // Compared in the plane only, so the splash may lie at another depth than the character.
    EXPECT_EQ(splash->position().xy(), f.player->position().xy());
    f.jumper->onTriggerBegin(JumperFixture::touching("Water"));  // a second water piece
    // The score is already 0 by now, so a second pass must not replace the 7 just stored.
    EXPECT_EQ(progressStore(f.h.engine()).readInt("TOPSCORE", -1), 7);
    const int requests = game::InterstitialAd::countPress(f.h.engine());
    // Just past two seconds, by which time the reload has been requested and the splash has gone.
    f.h.stepSeconds(2.05);
    EXPECT_EQ(game::InterstitialAd::countPress(f.h.engine()), requests + 1);  // one reload asked for
    EXPECT_FALSE(f.h.find("Splash"));
}

TEST(VoiceJumpBehaviour, GatesScoreAndPauseStopsTheClock) {
    JumperFixture f;
    f.waitForControl();
    EXPECT_FALSE(f.pauseMenu->activeSelf());
    f.jumper->onTriggerBegin(JumperFixture::touching("Score"));
    f.jumper->onTriggerBegin(JumperFixture::touching("Coin"));
    // Only the gate counts. Touching a coin leaves the score alone, as coins pay into the wallet
    // themselves.
    EXPECT_EQ(f.run->score, 1);
    f.jumper->PauseGame();
    EXPECT_EQ(f.h.time().timeScale, 0);
    EXPECT_TRUE(f.pauseMenu->activeSelf());
    // A level that would walk if the game were running.
    f.analyser->dbValue = -30;
    float x0 = f.player->position().x;
    f.h.stepSeconds(0.5);
    // An exact comparison is right here: with the clock stopped, no physics step moves the
    // character at all.
    EXPECT_EQ(f.player->position().x, x0);
    f.jumper->ResumeGame();
    EXPECT_EQ(f.h.time().timeScale, 1);
    EXPECT_FALSE(f.pauseMenu->activeSelf());
}

TEST(VoiceJumpBehaviour, RestartGameTakesTheCharacterBackToTheStart) {
    JumperFixture f;
    f.waitForControl();
    Vec2 start = f.jumper->startPos;
    f.analyser->dbValue = -30;
    f.h.stepSeconds(1.0);
    // Without a real distance from the start, the return checked below would prove nothing.
    ASSERT_GT(f.player->position().x, start.x + 0.5f);
    // Far below the walking range, so the character does not set off again as soon as control
    // comes back.
    f.analyser->dbValue = -160;
    f.jumper->RestartGame();
    // The restart runs in stages: after 0.75 s the character is back at its start but still held,
    // and by 1.75 s it has been released and is alive.
    f.h.stepSeconds(0.75);
    EXPECT_NEAR(f.player->position().x, start.x, 1e-3f);
    EXPECT_TRUE(f.body->kinematic());
    f.h.stepSeconds(1.0);
    EXPECT_FALSE(f.body->kinematic());
    EXPECT_FALSE(f.jumper->isDead);
}

}  // namespace
