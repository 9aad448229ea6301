// The ball and the nets: the kick upwards at the start, headers and their effect, the crossbar,
// goals into either net (and what happens to them during a goal pause and after the end), and a
// net taking speed out of the ball.
#include "game/modes/football/Ball.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/store/ProgressStore.h"
#include "game/modes/football/Net.h"
#include "game/shell/RecordAccount.h"
#include "tests/game/modes/football/FootballRig.h"

using namespace vox;
using footballtest::FootballRig;

namespace {

struct BallTest : ::testing::Test {
    std::unique_ptr<vox::testing::Harness> harness = std::make_unique<vox::testing::Harness>();
    vox::testing::Harness& h = *harness;
    std::unique_ptr<FootballRig> rig;
    game::Ball* ball = nullptr;

    void start(float matchTime = 90) {
        rig = std::make_unique<FootballRig>(h, matchTime);
        ball = rig->ball->add<game::Ball>();
        ball->_effect = TemplateRef{"FootballHit"};
        solid("Head", "Head", {0, 3});
        solid("Crossbar", "UpCol", {0, -3});
        trigger(h, "LeftNet", {-8, 0});
        trigger(h, "RightNet", {8, 0});
        h.step();
        rig->ball->get<Body>()->setVelocity({0, 0});
    }
    void solid(const std::string& name, const std::string& tag, Vec2 at) {
        Object* o = h.world().create(name);
        o->setTag(tag);
        o->setPosition(at);
        o->add<Collider>()->setBox({3, 0.4f});
    }
    static void trigger(vox::testing::Harness& in, const std::string& tag, Vec2 at) {
        Object* o = in.world().create(tag);
        o->setTag(tag);
        o->setPosition(at);
        Collider* c = o->add<Collider>();
        c->setBox({1, 2});
        c->setTrigger(true);
    }
    // Puts the ball somewhere and gives the physics a few steps to notice.
    void ballTo(Vec2 at, Vec2 velocity = {}) {
        rig->ball->get<Body>()->teleport(at);
        rig->ball->get<Body>()->setVelocity(velocity);
        h.step(6);
    }
    bool effectShown() { return h.find("FootballHit") != nullptr; }
};

TEST_F(BallTest, TheStartKickSendsTheBallUpOnce) {
    rig = std::make_unique<FootballRig>(h);
    rig->ball->add<game::Ball>();
    h.step(2);
    // 400 over one physics step of 0.02 s on a ball of mass 1.
    EXPECT_NEAR(rig->ball->get<Body>()->velocity().y, 8, 0.01);
    h.step(10);
    EXPECT_NEAR(rig->ball->get<Body>()->velocity().y, 8, 0.01);
}

TEST_F(BallTest, AGoalCountsOnceAndNothingMoreDuringThePause) {
    struct Case {
        Vec2 net;
        const char* score;
        int gols;
    };
    for (const Case& c : {Case{{-8, 0}, "0 : 1", 1}, Case{{8, 0}, "1 : 0", 0}}) {
        SCOPED_TRACE(c.score);
        rig.reset();
        vox::testing::Harness fresh;
        rig = std::make_unique<FootballRig>(fresh);
        ball = rig->ball->add<game::Ball>();
        trigger(fresh, "LeftNet", {-8, 0});
        trigger(fresh, "RightNet", {8, 0});
        fresh.step();
        auto ballTo = [&](Vec2 at) {
            rig->ball->get<Body>()->teleport(at);
            rig->ball->get<Body>()->setVelocity({0, 0});
            fresh.step(6);
        };
        ballTo(c.net);
        EXPECT_EQ(rig->score(), c.score);
        EXPECT_TRUE(rig->gc->Scored());
        EXPECT_TRUE(rig->sounds->goal->playing());
        EXPECT_EQ(progressStore(fresh.engine()).readInt("Gols", -1), c.gols ? c.gols : -1);
        // Out and in again while the goal is shown: nothing counts, nothing sounds.
        ballTo({0, 0});
        rig->silenceAll();
        ballTo(c.net);
        EXPECT_EQ(rig->score(), c.score);
        EXPECT_FALSE(rig->sounds->goal->playing());
        EXPECT_EQ(game::RecordAccount::Gols(fresh.engine()), c.gols);
        rig.reset();
    }
}

TEST_F(BallTest, AfterTheEndAGoalForThePlayerOnlyAddsToTheGoalCount) {
    progressStore(h.engine()).writeInt("Gols", 41);
    start(1);
    ASSERT_TRUE(h.stepUntil([&] { return rig->gc->EndMatch(); }, 3));
    rig->silenceAll();
    ballTo({-8, 0});
    EXPECT_EQ(rig->score(), "0 : 0");
    EXPECT_EQ(progressStore(h.engine()).readInt("Gols"), 42);
    EXPECT_TRUE(rig->sounds->goal->playing());
}

TEST_F(BallTest, AHeaderSparksTheEffectUnlessAGoalIsBeingShown) {
    start();
    rig->ball->get<Body>()->teleport({0, 2.4f});
    rig->ball->get<Body>()->setVelocity({0, 5});
    ASSERT_TRUE(h.stepUntil([&] { return effectShown(); }, 0.2));
    EXPECT_TRUE(rig->sounds->ballHit->playing());
    // The effect takes itself away when its animation has played.
    EXPECT_TRUE(h.stepUntil([&] { return !effectShown(); }, 1.0));

    rig->gc->ScoredAgainst(true);
    rig->silenceAll();
    ballTo({0, 2.4f}, {0, 5});
    EXPECT_FALSE(effectShown());
    EXPECT_FALSE(rig->sounds->ballHit->playing());
}

TEST_F(BallTest, TheCrossbarRingsInPlayDuringAGoalPauseAndAfterTheEnd) {
    start(3);
    for (int state = 0; state < 3; ++state) {
        SCOPED_TRACE(state);
        if (state == 1) rig->gc->ScoredAgainst(false);
        if (state == 2) {
            ASSERT_TRUE(h.stepUntil([&] { return rig->gc->EndMatch(); }, 4));
        }
        ballTo({0, 0});
        rig->silenceAll();
        ballTo({0, -2.4f}, {0, -5});
        EXPECT_TRUE(rig->sounds->crossBarHit->playing());
    }
}

TEST(NetTest, ABallHittingTheNetKeepsAThirdOfItsHorizontalSpeed) {
    vox::testing::Harness h;
    Object* ball = h.world().create("Ball");
    ball->setTag("Ball");
    Body* body = ball->add<Body>();
    body->setGravityScale(0);
    ball->add<Collider>()->setCircle(0.25f);
    game::Net* net = h.world().create("Net")->add<game::Net>();
    h.step();
    body->setVelocity({9, -2});
    Contact c;
    c.other = ball->handle();
    c.otherTag = "Ball";
    net->onCollisionBegin(c);
    EXPECT_NEAR(body->velocity().x, 3, 1e-5);
    EXPECT_NEAR(body->velocity().y, -2, 1e-5);
    // Anything else hitting the net keeps its speed.
    c.otherTag = "Player";
    net->onCollisionBegin(c);
    EXPECT_NEAR(body->velocity().x, 3, 1e-5);
}

TEST(NetTest, InTheSceneTheNetSlowsABallDrivenIntoIt) {
    vox::testing::Harness h;
    ASSERT_FALSE(h.loadScene("Football"));
    h.step();
    h.time().timeScale = 1;  // as after ▶ on the overlay
    Object* ball = h.find("Ball");
    Body* body = ball->get<Body>();
    // Over the kick-off, straight at the back of the computer's goal, high under the crossbar.
    body->teleport({-7.6f, -1.0f});
    body->setVelocity({-9, 0});
    h.step(20);
    EXPECT_LT(std::fabs(body->velocity().x), 9 * 0.7f / 3 + 0.5f);
}

}  // namespace
