// Contact and trigger events: pairs of begin and end, with the other object's tag, after the
// step, and none for objects that are on their way out.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Content.h"
#include "engine/runtime/SceneManager.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace vox::testing {
namespace {

class ContactEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(h.loadScene("Drop"));
        ball = h.find("Ball");
        ground = h.find("Ground");
        ASSERT_TRUE(ball && ground);
        ballLog = ball->get<ContactLog>();
        groundLog = ground->get<ContactLog>();
    }
    // Lands the ball: it falls through the trigger zone onto the ground and comes to rest.
    void land() {
        fixedSteps(h, 150);
        ASSERT_NEAR(ball->position().y, 1.0f, 0.02f);
    }
    Harness h{physicsHarness()};
    Object* ball = nullptr;
    Object* ground = nullptr;
    ContactLog* ballLog = nullptr;
    ContactLog* groundLog = nullptr;
};

TEST_F(ContactEvents, DroppedBodyBeginsOnceOnGroundAndEndsOnceWhenLifted) {
    land();
    EXPECT_EQ(ballLog->count("collision begin Ground"), 1);
    EXPECT_EQ(groundLog->count("collision begin Player"), 1);
    EXPECT_EQ(ballLog->count("collision end Ground"), 0);
    ball->setPosition({0, 2.5f});  // lifted clear of the ground
    fixedSteps(h, 1);
    EXPECT_EQ(ballLog->count("collision end Ground"), 1);
    EXPECT_EQ(groundLog->count("collision end Player"), 1);
    fixedSteps(h, 2);  // still in the air: nothing more
    EXPECT_EQ(ballLog->count("collision end Ground"), 1);
    EXPECT_EQ(ballLog->count("collision begin Ground"), 1);
}

TEST_F(ContactEvents, AGroundThatChangesSizeKeepsItsRiderAndOneThatShrinksAwayEndsTheContact) {
    land();
    ground->get<Collider>()->setBox({14, 1});  // grows under the ball
    fixedSteps(h, 5);
    EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);
    EXPECT_EQ(ballLog->count("collision end Ground"), 0) << "the contact goes on through the change";
    EXPECT_EQ(ballLog->count("collision begin Ground"), 1);
    EXPECT_EQ(groundLog->count("collision begin Player"), 1);

    ground->get<Collider>()->setBox({2, 1}, {5, 0});  // moves out from under the ball
    fixedSteps(h, 1);
    EXPECT_EQ(ballLog->count("collision end Ground"), 1);
    EXPECT_EQ(groundLog->count("collision end Player"), 1);
    fixedSteps(h, 30);
    EXPECT_LT(ball->position().y, 0.0f) << "nothing holds the ball up any more";
    EXPECT_EQ(ballLog->count("collision begin Ground"), 1);
}

TEST_F(ContactEvents, TriggerReportsBeginAndEndAndDoesNotStopTheBody) {
    land();
    EXPECT_EQ(ballLog->count("trigger begin Score"), 1);
    EXPECT_EQ(ballLog->count("trigger end Score"), 1);
    std::vector<std::string> order(ballLog->lines.begin(), ballLog->lines.begin() + 3);
    EXPECT_EQ(order, (std::vector<std::string>{"trigger begin Score", "trigger end Score",
                                               "collision begin Ground"}));
}

TEST_F(ContactEvents, EventsComeAfterTheStepWithTheContactPointAndNormal) {
    struct Probe : Component {
        Contact seen;
        bool got = false;
        void onCollisionBegin(const Contact& c) override { seen = c, got = true; }
    };
    Probe* p = ball->add<Probe>();
    fixedSteps(h, 150);
    ASSERT_TRUE(p->got);
    EXPECT_EQ(p->seen.other, ground->handle());
    EXPECT_FALSE(p->seen.trigger);
    EXPECT_NEAR(p->seen.point.y, 0.5f, 0.02f);
    EXPECT_NEAR(p->seen.normal.y, -1.0f, 1e-4f);  // from the ball towards the ground
    EXPECT_GT(p->seen.relativeVelocity.y, 1.0f);  // the ground rushes up at the falling ball
}

TEST_F(ContactEvents, SwitchingToTriggerEndsTheCollisionAndTheBodyFallsThrough) {
    land();
    Collider* c = ball->get<Collider>();
    c->setTrigger(true);
    fixedSteps(h, 1);
    EXPECT_EQ(ballLog->count("collision end Ground"), 1);
    EXPECT_EQ(ballLog->count("trigger begin Ground"), 1);
    fixedSteps(h, 60);
    EXPECT_LT(ball->position().y, -2);
    EXPECT_EQ(ballLog->count("trigger end Ground"), 1);
    // Back to solid: it stands on things again.
    ball->setPosition({0, 1.2f});
    ball->get<Body>()->setVelocity({});
    c->setTrigger(false);
    fixedSteps(h, 60);
    EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);
    EXPECT_EQ(ballLog->count("collision begin Ground"), 2);
}

TEST_F(ContactEvents, HidingTheGroundEndsTheContactAndTheBodyFalls) {
    land();
    ground->setActive(false);
    fixedSteps(h, 1);
    EXPECT_EQ(ballLog->count("collision end Ground"), 1);
    EXPECT_EQ(groundLog->count("collision end Player"), 0);  // it is hidden: it hears nothing
    fixedSteps(h, 30);
    EXPECT_LT(ball->position().y, 0);
}

TEST_F(ContactEvents, BodyDestroyedInTheStepOfItsLandingReportsNothing) {
    // A first run finds the step in which the ball lands; the second destroys it in that step.
    int landing = 0;
    while (groundLog->lines.empty() && landing < 200) fixedSteps(h, 1), ++landing;
    ASSERT_LT(landing, 200);
    h.restart();
    ASSERT_FALSE(h.loadScene("Drop"));
    fixedSteps(h, landing - 1);
    ContactLog* log = h.find("Ground")->get<ContactLog>();
    ASSERT_TRUE(log->lines.empty());
    h.world().destroy(h.find("Ball"));
    fixedSteps(h, 3);
    EXPECT_FALSE(h.findAny("Ball"));
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(ContactEvents, ObjectDestroyedByAnEarlierHandlerHearsNoMore) {
    // The ground swallows whatever lands on it; the older ground hears first.
    struct Swallow : Component {
        void onCollisionBegin(const Contact& c) override {
            if (Object* o = c.other.get()) o->world().destroy(o);
        }
    };
    struct Ear : Component {
        int* heard = nullptr;
        void onCollisionBegin(const Contact&) override { ++*heard; }
    };
    ground->add<Swallow>();
    int ballHeard = 0;
    ball->add<Ear>()->heard = &ballHeard;
    fixedSteps(h, 150);
    EXPECT_FALSE(h.findAny("Ball"));
    EXPECT_EQ(groundLog->count("collision begin Player"), 1);
    EXPECT_EQ(ballHeard, 0);
}

TEST_F(ContactEvents, EndReachesTheSurvivorWhenTheOtherSideIsDestroyed) {
    land();
    h.world().destroy(ground);
    fixedSteps(h, 1);
    EXPECT_EQ(ballLog->count("collision end Ground"), 1);
    fixedSteps(h, 30);
    EXPECT_LT(ball->position().y, 0);
}

TEST_F(ContactEvents, ChildColliderMovesWithItsParentsBodyAndReportsItsOwnTag) {
    Object* rider = h.world().create("Rider");
    rider->setPosition({3, 4});
    rider->add<Body>()->setFixedRotation(true);
    rider->add<Collider>()->setBox({0.5f, 0.5f});
    ContactLog* riderLog = rider->add<ContactLog>();
    Object* feet = h.world().create("Feet", rider);
    feet->setTag("Feet");
    feet->setLocalPosition({0, -0.5f});
    Collider* feetCollider = feet->add<Collider>();
    feetCollider->setCircle(0.2f);
    ContactLog* feetLog = feet->add<ContactLog>();
    fixedSteps(h, 1);
    EXPECT_EQ(feetCollider->attachedBody(), rider->get<Body>());
    fixedSteps(h, 120);
    // The feet touch the ground first and hold the rider up: 0.5 (ground) + 0.2 + 0.5 above it.
    EXPECT_NEAR(rider->position().y, 1.2f, 0.03f);
    EXPECT_EQ(groundLog->count("collision begin Feet"), 1);
    EXPECT_EQ(feetLog->count("collision begin Ground"), 1);
    EXPECT_EQ(riderLog->count("collision begin Ground"), 1);  // the body's object hears too
    EXPECT_NEAR(feet->position().y, rider->position().y - 0.5f, 1e-5f);
}

TEST_F(ContactEvents, PairsOfIgnoredLayersPassThroughEachOther) {
    ball->setLayer(h.engine().content().layerIndex("Ghost"));
    fixedSteps(h, 150);
    EXPECT_LT(ball->position().y, -5);
    EXPECT_EQ(ballLog->count("collision begin Ground"), 0);
    EXPECT_EQ(ballLog->count("trigger begin Score"), 1);  // the zone is on Default
}

}  // namespace
}  // namespace vox::testing
