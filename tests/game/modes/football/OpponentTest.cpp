// The computer's footballer: its four running rules, one kick each time the ball comes into its
// kick zone, jumps only from the ground, no decisions during a goal pause or a paused game, and
// the glide to the ball.
#include "game/modes/football/AIPlayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/scene/Content.h"
#include "engine/store/ProgressStore.h"
#include "tests/game/modes/football/FootballRig.h"

using namespace vox;
using footballtest::FootballRig;
using game::AIPlayer;

namespace {

struct OpponentTest : ::testing::Test {
    std::unique_ptr<vox::testing::Harness> harness = std::make_unique<vox::testing::Harness>();
    std::unique_ptr<FootballRig> rig;
    AIPlayer* ai = nullptr;
    Object* defense = nullptr;

    vox::testing::Harness& h() { return *harness; }
    void start(float matchTime = 90) {
        rig = std::make_unique<FootballRig>(h(), matchTime);
        World& w = h().world();
        const Content& content = h().engine().content();
        Object* ground = w.create("Ground");
        ground->setLayer(content.layerIndex("Ground"));
        ground->setPosition({0, -4.3f, 0});
        ground->add<Collider>()->setBox({20, 1.8f});
        rig->ball->setLayer(content.layerIndex("Ball"));

        Object* p = rig->computer;
        p->get<Body>()->setGravityScale(1);
        p->get<Body>()->setFixedRotation(true);
        p->get<Collider>()->setMaterial(0, 0);
        Object* feet = w.create("GroundCheck", p);
        feet->setLocalPosition({0, -0.5f, 0});
        Object* head = w.create("HeadCheck", p);
        head->setLocalPosition({0, 1.7f, 0});
        Object* zone = w.create("KickZone", p);
        zone->setLocalPosition({0.2f, -0.1f, 0});
        Collider* z = zone->add<Collider>();
        z->setCircle(1.0f);
        z->setTrigger(true);
        defense = w.create("DefensePos");
        defense->setPosition({-6.3f, -2.9f, 0});

        ai = p->add<AIPlayer>();
        ai->_velocity = 6;
        ai->rangeOfDefense = 6;
        ai->_jumpForce = 7.6f;
        ai->defensePos = defense->handle();
        ai->checkGround = feet->handle();
        ai->checkHead = head->handle();
        ai->ground_layers = LayerSet::ofLayer(ground->layer());
        ai->ball_layer = LayerSet::ofLayer(rig->ball->layer());
        ai->anim = p->get<Animator>();
        rig->gc->aiController = ai;
        parkBall({8, 4});
        h().step();
        ASSERT_TRUE(h().stepUntil([&] { return ai->grounded; }, 1.0));
    }
    Body& body() { return *rig->computer->get<Body>(); }
    Body& ball() { return *rig->ball->get<Body>(); }
    void parkBall(Vec2 at) {
        ball().teleport(at);
        ball().setVelocity({0, 0});
    }
    void placeAI(float x) {
        body().teleport({x, -2.9f});
        body().setVelocity({0, 0});
    }
};

TEST_F(OpponentTest, FourRulesDecideItsRun) {
    struct Case {
        const char* rule;
        float x, ball;
        float velocity;
    };
    // Defence point at −6.3, range 6, speed 6; the ball high up, out of reach.
    for (const Case& c : {Case{"far, ahead of its post: back", -2, 5, -6},
                          Case{"far, at its post: waits", -6.3f, 1, 0},
                          Case{"far, behind its post: waits", -7, 0, 0},
                          Case{"near, ball ahead: after it", -2, 1, 6},
                          Case{"near, ball behind: after it", 2, -1, -6},
                          Case{"near, ball level: counts as behind", 1, 1, -6}}) {
        SCOPED_TRACE(c.rule);
        rig.reset();
        harness = std::make_unique<vox::testing::Harness>();
        start();
        placeAI(c.x);
        parkBall({c.ball, 4});
        h().step();
        EXPECT_NEAR(body().velocity().x, c.velocity, 1e-3);
    }
}

TEST_F(OpponentTest, KicksOncePerEntryOfTheBallIntoItsZone) {
    start();
    ball().setGravityScale(0);
    placeAI(-2);
    int kicks = 0;
    auto hold = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            parkBall({-1.6f, -3.0f});
            h().step();
            if (ball().velocity().x > 10) ++kicks;  // (750, 300) over a step: +15 across
        }
    };
    hold(20);
    EXPECT_EQ(kicks, 1);
    parkBall({5, 3});  // out of the zone, and in again
    h().step(3);
    hold(20);
    EXPECT_EQ(kicks, 2);
}

TEST_F(OpponentTest, JumpsForABallAtItsHeadOnlyFromTheGround) {
    start();
    ball().setGravityScale(0);
    placeAI(0);
    rig->silenceAll();
    parkBall({0.1f, -0.4f});
    h().step(2);
    EXPECT_GT(body().velocity().y, 5);
    EXPECT_TRUE(rig->sounds->jump->playing());

    // In the air, with the ball at its head: no second jump.
    h().stepUntil([&] { return body().velocity().y < 0; }, 1);
    ASSERT_FALSE(ai->grounded);
    parkBall({rig->computer->position().x, rig->computer->position().y + 1.9f});
    h().step(1);
    EXPECT_TRUE(ai->canHead);
    EXPECT_LT(body().velocity().y, 0);
}

TEST_F(OpponentTest, MakesNoDecisionDuringAGoalPauseOrAPausedGame) {
    start();
    placeAI(-2);
    parkBall({1, 4});
    h().step();
    EXPECT_NEAR(body().velocity().x, 6, 1e-3);
    rig->gc->ScoredAgainst(true);
    parkBall({-8, 4});  // the rules would now run it back
    h().step(10);
    EXPECT_NEAR(body().velocity().x, 6, 1e-3);
    h().stepSeconds(2.1);  // kick-off: decisions again
    parkBall({-8, 4});
    h().step();
    EXPECT_NEAR(body().velocity().x, -6, 1e-3);

    // Paused the moment it jumps for a ball at its head: with no physics step it stays on the
    // ground with the ball at its head, and must not jump (and sound) again every frame.
    placeAI(0);
    ball().setGravityScale(0);
    h().step(3);
    rig->silenceAll();
    parkBall({0.1f, -0.4f});
    ASSERT_TRUE(h().stepUntil([&] { return rig->sounds->jump->playing(); }, 0.5));
    rig->gc->PauseGame();
    rig->silenceAll();
    h().step(30);
    EXPECT_FALSE(rig->sounds->jump->playing());
}

TEST_F(OpponentTest, WithSoundsOffItsKicksAndJumpsAreSilent) {
    progressStore(h().engine()).writeInt("sound", 0);
    start();
    ball().setGravityScale(0);
    placeAI(0);
    parkBall({0.3f, -2.9f});
    h().step(3);
    parkBall({0.1f, -0.4f});
    h().step(3);
    EXPECT_FALSE(rig->sounds->ballKick->playing());
    EXPECT_FALSE(rig->sounds->jump->playing());
}

TEST_F(OpponentTest, TheGlideEndsExactlyAtTheBallAfterTwoSeconds) {
    start();
    ai->rangeOfDefense = -1;  // never near the ball, and its own post: it stands still
    ai->defensePos = rig->computer->handle();
    placeAI(-4);
    parkBall({3, 4});
    body().setGravityScale(0);
    body().setKinematic(true);
    ai->Attack();
    h().stepSeconds(1);
    EXPECT_NEAR(rig->computer->position().x, -0.5f, 0.15f);
    h().stepSeconds(1.1);
    EXPECT_NEAR(rig->computer->position().x, 3, 1e-3);
}

}  // namespace
