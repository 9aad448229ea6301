// Moving pieces of the course: scrolling bodies and the trigger that switches ground off.
#include <gtest/gtest.h>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/testing/Harness.h"
#include "game/modes/jump/DisablePlatForm.h"
#include "game/modes/jump/GameManager.h"
#include "game/modes/jump/ScrollingObject.h"

using namespace vox;

namespace {

struct CourseTest : ::testing::Test {
    vox::testing::Harness h;
    game::GameManager* run = nullptr;
    void SetUp() override { run = h.world().create("GameManager")->add<game::GameManager>(); }
    Object* glider(const std::string& name) {
        Object* o = h.world().create(name);
        auto* b = o->add<Body>();
        b->setGravityScale(0);
        o->add<Collider>()->setBox({1, 1});
        // The speed is set before the first step, and gravity is off, so scrolling is the only
        // thing that moves the body.
        o->add<game::ScrollingObject>()->scrollSpeed = -2;
        return o;
    }
};

TEST_F(CourseTest, AScrollingBodyGlidesUntilThePlayThroughEndsAndStaysStopped) {
    // The flag is set directly instead of calling Reset(), which would also deal with scores and
    // stages. It must be off before the glider's first step, since it starts out on.
    run->GameOver = false;
    Object* bird = glider("Bird");
    h.stepSeconds(1);
    // Two units a second to the left for one second.
    EXPECT_NEAR(bird->position().x, -2, 0.1f);
    run->GameOver = true;
    h.step();
    EXPECT_EQ(bird->get<Body>()->velocity(), (Vec2{0, 0}));
    // Clearing the flag again must not revive the body: a stop is final for that object.
    run->GameOver = false;
    h.stepSeconds(0.5);
    EXPECT_EQ(bird->get<Body>()->velocity(), (Vec2{0, 0}));
}

TEST_F(CourseTest, ABodyPresentBeforeThePlayThroughNeverMoves) {
    Object* raft = glider("Raft");  // GameOver holds until the first Reset
    h.stepSeconds(0.5);
    EXPECT_NEAR(raft->position().x, 0, 1e-4f);
}

TEST_F(CourseTest, TheSwitchTurnsOffGroundOnly) {
    // Ground, coin and hole all stay at the default position, so both colliders overlap the
    // trigger and only the tag can tell them apart.
    Object* ground = h.world().create("Ground");
    ground->setTag("Ground");
    ground->add<Collider>()->setBox({3, 1});
    Object* coin = h.world().create("Coin");
    coin->setTag("Coin");
    coin->add<Collider>()->setBox({1, 1});
    Object* hole = h.world().create("Sinkhole");
    // Neither the ground nor the coin has a body, so the hole brings the one for the contact.
    // Without gravity it stays over them during the three steps.
    auto* b = hole->add<Body>();
    b->setGravityScale(0);
    auto* trigger = hole->add<Collider>();
    trigger->setBox({2, 2});
    trigger->setTrigger(true);
    hole->add<game::DisablePlatForm>();
    h.step(3);
    EXPECT_FALSE(ground->activeSelf());
    EXPECT_TRUE(coin->activeSelf());
}

}  // namespace
