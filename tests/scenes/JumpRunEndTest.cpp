// The end of a voice jump run as the player sees it, on the shipped "Game" scene: the card with
// the run's score, the best, the coins and "Новый рекорд!" until the reload; the toast of an
// achievement; and the sign on the first platform that a new player's first jump takes down.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/physics/Body.h"
#include "engine/render/WorldText.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"
#include "engine/ui/Text.h"
#include "game/modes/jump/DeathCard.h"
#include "game/modes/jump/FirstRunHint.h"
#include "game/modes/jump/GameManager.h"
#include "game/modes/jump/VoiceJump.h"
#include "game/services/AchievementToast.h"
#include "game/shell/Wallet.h"
#include "tests/support/CaseNames.h"
#include "tests/support/OfferSeen.h"

using namespace vox;
using game::DeathCard;
using game::GameManager;
using game::VoiceJump;

namespace {

struct JumpScene {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};
    SyntheticMicrophone* mic = &mics.add("Test mic");

    bool enter() {
        mic->silence();
        voxtest::offerSeen(h.engine());
        return !h.loadScene("Game");
    }
    Object* player() { return h.find("PlayerSprite"); }
    VoiceJump& jumper() { return *player()->get<VoiceJump>(); }
    GameManager& run() { return *GameManager::_instance.get(); }
    bool waitForControl() {
        return h.stepUntil([&] { return player() && !jumper().isDead && jumper().isGrounded; },
                           3.0);
    }
    void dropAt(Vec2 p) {
        Body* b = player()->get<Body>();
        b->setVelocity({0, 0});
        b->teleport(p);
    }
    // Over the first gap, where the water is.
    Vec2 overWater() {
        Object* platform = h.find("FirstPlatform");
        return {platform->position().x + platform->lossyScale().x / 2 + 0.8f, -6};
    }
    Vec2 onSpikes() { return h.find("Spikes")->position().xy() + Vec2{0, 0.3f}; }
    std::string textOf(const std::string& name) {
        Object* o = h.findAny(name);
        Text* t = o ? o->get<Text>() : nullptr;
        return t ? t->text() : "(none)";
    }
    bool shown(const std::string& name) {
        Object* o = h.findAny(name);
        return o && o->activeInHierarchy();
    }
};

struct Ending {
    const char* name;
    bool water;
    int top, score;
    const char* best;
    bool newRecord;
};
void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

struct DeathCardTest : ::testing::TestWithParam<Ending>, JumpScene {};

TEST_P(DeathCardTest, TellsTheRunUntilTheReload) {
    const Ending& e = GetParam();
    progressStore(h.engine()).writeInt("TOPSCORE", e.top);
    ASSERT_TRUE(enter());
    ASSERT_TRUE(waitForControl());
    EXPECT_FALSE(shown("DeathCardView"));
    run().score = e.score;
    game::wallet::earnCoins(h.engine(), 4);  // four coins picked up on the way
    ObjectHandle first = player()->handle();
    dropAt(e.water ? overWater() : onSpikes());
    ASSERT_TRUE(h.stepUntil([&] { return jumper().isDead; }, 2.0));
    h.step();

    EXPECT_TRUE(shown("DeathCardView"));
    EXPECT_EQ(textOf("DeathCardCause"),
              DeathCard::causeLine(e.water ? DeathCard::Cause::Water : DeathCard::Cause::Enemy));
    EXPECT_EQ(textOf("DeathCardScore"), std::to_string(e.score));
    EXPECT_EQ(textOf("DeathCardBest"), e.best);
    EXPECT_EQ(textOf("DeathCardCoins"), "+4");
    EXPECT_EQ(shown("DeathCardNewRecord"), e.newRecord);
    // The new play-through has set the in-run score back to 0; it stays out of sight meanwhile.
    EXPECT_FALSE(shown("ScoreText"));

    // It stays up until the scene reloads, on the same timing as before there was a card.
    h.stepSeconds(e.water ? 1.8 : 0.8);
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(shown("DeathCardView"));
    h.stepSeconds(0.4);
    EXPECT_FALSE(first.get()) << "the scene did not reload";
    h.step();
    EXPECT_FALSE(shown("DeathCardView"));
    EXPECT_TRUE(shown("ScoreText"));
}

INSTANTIATE_TEST_SUITE_P(Endings, DeathCardTest,
                         ::testing::Values(
                             // An enemy's run does not reach the top score, however high it was.
                             Ending{"enemy above the top score", false, 2, 5, "2", false},
                             Ending{"water above the top score", true, 2, 5, "5", true},
                             Ending{"water equal to the top score", true, 5, 5, "5", false},
                             Ending{"water below the top score", true, 9, 3, "9", false}),
                         voxtest::ByName{});

struct RunEnd : ::testing::Test, JumpScene {};

TEST_F(RunEnd, AReachedAchievementShowsAToastForAMoment) {
    ASSERT_TRUE(enter());
    ASSERT_TRUE(waitForControl());
    EXPECT_FALSE(shown("AchievementToastView"));
    run().score = 5;
    h.step();
    EXPECT_TRUE(shown("AchievementToastView"));
    EXPECT_EQ(textOf("AchievementToastTitle"), "Сила крика: 5 очков");
    h.stepSeconds(3);
    EXPECT_FALSE(shown("AchievementToastView"));
    // Reached once: the next play-through's 5 says nothing.
    run().Reset();
    run().score = 5;
    h.step();
    EXPECT_FALSE(shown("AchievementToastView"));
}

TEST_F(RunEnd, TheFirstRunsSignStandsUntilTheFirstJump) {
    ASSERT_TRUE(enter());
    ASSERT_TRUE(waitForControl());
    EXPECT_TRUE(shown("FirstRunSign"));
    EXPECT_EQ(h.findAny("FirstRunSignText")->get<WorldText>()->text(),
              "Гудите — идёте,\nкрикните — прыжок");
    // A hum walks past it; the sign stays.
    mic->sine(0.1f * std::pow(10.0f, -30 / 20.0f) * std::numbers::sqrt2_v<float>, 220);
    h.stepSeconds(1);
    EXPECT_TRUE(shown("FirstRunSign"));
    EXPECT_EQ(progressStore(h.engine()).readInt(game::FirstRunHint::kKey, 0), 0);
    // A shout jumps: the sign goes and the run is counted.
    mic->sine(0.1f * std::numbers::sqrt2_v<float>, 330);
    ASSERT_TRUE(h.stepUntil([&] { return jumper().hasJumped(); }, 1.0));
    h.step();
    EXPECT_FALSE(shown("FirstRunSign"));
    EXPECT_EQ(progressStore(h.engine()).readInt(game::FirstRunHint::kKey, 0), 1);
}

TEST_F(RunEnd, ThreeRunsWithAJumpRetireTheSign) {
    progressStore(h.engine()).writeInt(game::FirstRunHint::kKey, 2);
    ASSERT_TRUE(enter());
    h.step();
    EXPECT_TRUE(shown("FirstRunSign"));  // the third run still has it
    progressStore(h.engine()).writeInt(game::FirstRunHint::kKey, 3);
    ASSERT_TRUE(enter());
    h.step();
    EXPECT_FALSE(shown("FirstRunSign"));
}

}  // namespace
