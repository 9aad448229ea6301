// Bodies: forces over one step, velocity, the kinematic switch, teleports and mass.
#include <gtest/gtest.h>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace vox::testing {
namespace {

// Exercises a Body through the objects that own it: a test starts an engine with physicsHarness(),
// changes the body or its object, advances time with fixedSteps() and compares the outcome with a
// hand calculation. This helper turns gravity off, so a velocity changes only through what the
// test does itself; tests about falling build their own object instead. The expected numbers rest
// on a fixed step of 0.02 s.
Body* floatingBody(Harness& h, float mass, Vec2 at = {}) {
    Object* o = h.world().create("Floater");
    o->setPosition(at);
    Body* b = o->add<Body>();
    b->setGravityScale(0);
    b->setMass(mass);
    o->add<Collider>()->setBox({1, 1});
    return b;
}

TEST(Body, ForceChangesVelocityByForceOverMassForOneStepOnly) {
    struct Case {
        float mass;
        Vec2 force;
    };
    for (Case c : {Case{1, {400, 0}}, Case{2, {-500, 300}}, Case{0.5f, {0, 160}}}) {
        Harness h(physicsHarness());
        Body* b = floatingBody(h, c.mass);
        fixedSteps(h, 1);
        b->addForce(c.force);
        fixedSteps(h, 1);
        // Velocity gained is force times step over mass: for mass 2 and force (-500, 300) the
        // factor is 0.01, giving (-5, 3).
        Vec2 expected = c.force * (0.02f / c.mass);
        EXPECT_NEAR(b->velocity().x, expected.x, 1e-4f) << "mass " << c.mass;
        EXPECT_NEAR(b->velocity().y, expected.y, 1e-4f) << "mass " << c.mass;
        fixedSteps(h, 3);  // the force is spent: nothing more changes
        EXPECT_NEAR(b->velocity().x, expected.x, 1e-4f);
        EXPECT_NEAR(b->velocity().y, expected.y, 1e-4f);
    }
}

TEST(Body, ForcesOfOneStepAddUpAndImpulsesActAtOnce) {
    Harness h(physicsHarness());
    Body* b = floatingBody(h, 2);
    b->addForce({100, 0});
    b->addForce({100, 0});
    b->addImpulse({0, 4});
    // Read before any step runs, so the impulse must already count: 4 / 2 kg = 2. The two forces
    // only show after the step below.
    EXPECT_NEAR(b->velocity().y, 2.0f, 1e-5f);
    fixedSteps(h, 1);
    EXPECT_NEAR(b->velocity().x, 2.0f, 1e-5f);  // 200 N on 2 kg for 0.02 s
}

TEST(Body, DynamicBodyFallsAndWritesItsPoseBack) {
    Harness h(physicsHarness());
    Object* o = h.world().create("Faller");
    o->setPosition({1, 10});
    Body* b = o->add<Body>();
    o->add<Collider>()->setCircle(0.5f);
    fixedSteps(h, 50);  // one second
    EXPECT_NEAR(b->velocity().y, -9.81f, 0.05f);
    // The tolerance leaves room for stepwise integration: updating velocity before position falls
    // 9.81 × 0.02² × 1275 ≈ 5.00 in 50 steps, against 4.905 from the formula.
    EXPECT_NEAR(o->position().y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_FLOAT_EQ(o->position().x, 1);
}

TEST(Body, KinematicSwitchHoldsItAgainstGravityUntilItIsDynamicAgain) {
    Harness h(physicsHarness());
    Object* o = h.world().create("Lift");
    o->setPosition({0, 5});
    Body* b = o->add<Body>();
    o->add<Collider>()->setBox({1, 1});
    b->setKinematic(true);
    fixedSteps(h, 25);
    EXPECT_FLOAT_EQ(o->position().y, 5);
    b->setVelocity({0, 2});  // kinematic bodies still move by their velocity
    fixedSteps(h, 25);
    // 25 steps are half a second, so a speed of 2 lifts it by 1, from 5 to 6.
    EXPECT_NEAR(o->position().y, 6, 1e-4f);
    b->addForce({0, 1000});  // and forces do nothing to them
    fixedSteps(h, 1);
    EXPECT_NEAR(b->velocity().y, 2, 1e-5f);
    // Clearing the upward 2 leaves gravity alone to explain the fall: ten steps give about -1.96,
    // below the -1.5 checked. A leftover of the upward force of 1000 would show here too.
    b->setVelocity({});
    b->setKinematic(false);
    EXPECT_FALSE(b->kinematic());
    fixedSteps(h, 10);
    EXPECT_LT(b->velocity().y, -1.5f);
    EXPECT_LT(o->position().y, 6);
}

TEST(Body, CodeMovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
    Harness h(physicsHarness());
    Body* b = floatingBody(h, 1, {0, 0});
    b->setVelocity({3, 0});
    fixedSteps(h, 1);
    b->object().setPosition({-20, 4, 7});
    fixedSteps(h, 1);
    // The step starts from the new place with the old velocity, so x is -20 + 0.06 = -19.94.
    EXPECT_NEAR(b->object().position().x, -20 + 3 * 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(b->object().position().y, 4);
    EXPECT_FLOAT_EQ(b->object().position().z, 7);  // depth is the object's own
    EXPECT_FLOAT_EQ(b->velocity().x, 3);
    b->teleport({5, 5}, 90);
    EXPECT_FLOAT_EQ(b->object().rotation(), 90);
    fixedSteps(h, 1);
    EXPECT_NEAR(b->object().position().x, 5 + 3 * 0.02f, 1e-5f);
}

TEST(Body, MassComesFromTheFieldOrFromTheColliders) {
    Harness h(physicsHarness());
    Body* fixed = floatingBody(h, 3);
    EXPECT_FLOAT_EQ(fixed->mass(), 3);
    // A mass of 0 hands the choice to the colliders, and a later change of shape shows in mass()
    // without a step in between.
    Body* fromShape = floatingBody(h, 0);
    EXPECT_NEAR(fromShape->mass(), 1.0f, 1e-5f);  // a 1 × 1 box of density 1
    fromShape->object().get<Collider>()->setBox({2, 1});
    EXPECT_NEAR(fromShape->mass(), 2.0f, 1e-5f);
}

TEST(Body, StateSurvivesLeavingTheSimulation) {
    Harness h(physicsHarness());
    Body* b = floatingBody(h, 1);
    b->setVelocity({1, 2});
    b->object().setActive(false);
    EXPECT_EQ(h.engine().module<PhysicsModule>()->bodyCount(), 0u);
    // The simulation holds no body now, yet the velocity can still be read and goes back in on
    // activation.
    EXPECT_FLOAT_EQ(b->velocity().y, 2);
    b->object().setActive(true);
    fixedSteps(h, 1);
    EXPECT_FLOAT_EQ(b->velocity().y, 2);
    EXPECT_NEAR(b->object().position().x, 0.02f, 1e-6f);
}

TEST(Body, NonsenseValuesAreIgnored) {
    Harness h(physicsHarness());
    Body* b = floatingBody(h, 1);
    b->setVelocity({1, 1});
    // One bad component rejects the whole call: the y of 0 is not taken over either, and the
    // earlier (1, 1) stays.
    b->setVelocity({std::nanf(""), 0});
    b->addForce({INFINITY, 0});
    b->teleport({std::nanf(""), 0});
    fixedSteps(h, 1);
    EXPECT_FLOAT_EQ(b->velocity().x, 1);
    EXPECT_TRUE(std::isfinite(b->object().position().x));
}

}  // namespace
}  // namespace vox::testing
