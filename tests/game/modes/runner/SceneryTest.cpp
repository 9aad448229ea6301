// The voice runner's camera glide and spinning decorations.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/Harness.h"
#include "game/modes/runner/ObjectFollow.h"
#include "game/modes/runner/Rotate.h"

using namespace vox;

namespace {

TEST(ObjectFollowTest, GlidesSidewaysAndHoldsHeightAndDepth) {
    vox::testing::Harness h;
    Object* target = h.world().create("Runner");
    target->setPosition({-7, -2.5f});
    Object* cam = h.world().create("Camera");
    cam->setPosition({0, 0, -10});
    auto* follow = cam->add<game::ObjectFollow>();
    follow->target = target->handle();
    h.step();  // the offset is taken before the first frame: (7, 2.5, −10)
    EXPECT_EQ(follow->offset.x, 7);

    // The target jumps 10 to the right and 3 up; each physics step closes a tenth of the way
    // (smoothing 5 × 0.02 s), and only sideways.
    target->setPosition({3, 0.5f});
    h.time().timeScale = 0;
    h.step();
    EXPECT_EQ(cam->position().x, 0) << "no physics step, no glide";
    h.time().timeScale = 1;
    const int before = int(h.time().fixedTime / h.time().fixedDelta + 0.5);
    h.stepSeconds(0.1);
    const int steps = int(h.time().fixedTime / h.time().fixedDelta + 0.5) - before;
    EXPECT_NEAR(cam->position().x, 10 * (1 - std::pow(0.9, steps)), 1e-4);
    EXPECT_EQ(cam->position().y, 0);
    EXPECT_EQ(cam->position().z, -10);
    h.stepSeconds(3);
    EXPECT_NEAR(cam->position().x, 10, 1e-3);
}

TEST(RotateTest, TurnsBySpeedAndFrameTimeAndStopsWhilePaused) {
    vox::testing::Harness h;
    Object* sun = h.world().create("SunRays");
    auto* spin = sun->add<game::Rotate>();
    spin->rotSpeed = 30;
    h.step();
    const float at = sun->localRotation();
    h.stepSeconds(1);
    EXPECT_NEAR(sun->localRotation() - at, 30, 0.01);
    h.time().timeScale = 0;
    h.stepSeconds(1);
    EXPECT_NEAR(sun->localRotation() - at, 30, 0.01);
}

TEST(RotateTest, ATurnAboutAnUprightAxisShowsAsTheSpriteNarrowing) {
    vox::testing::Harness h;
    Object* star = h.world().create("Star");
    star->setLocalScale({2, 1, 1});
    auto* spin = star->add<game::Rotate>();
    spin->rotSpeed = 90;
    spin->direction = {0, 1, 0};
    h.step();
    h.stepSeconds(1 - 1.0 / 60);  // a quarter turn: edge-on
    EXPECT_NEAR(spin->angles().y, 90, 0.01);
    EXPECT_NEAR(star->localScale().x, 0, 1e-3);
    EXPECT_EQ(star->localScale().y, 1);
    EXPECT_EQ(star->localRotation(), 0);
    h.stepSeconds(1);  // half a turn: seen from behind
    EXPECT_NEAR(star->localScale().x, -2, 1e-3);
}

}  // namespace
