// The camera of the voice jump course: the sideways follow and the death shake.
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "game/modes/jump/CameraFollow.h"
#include "game/modes/jump/SimpleCameraShake.h"
#include "tests/support/CaseNames.h"

using namespace vox;
using game::CameraFollow;
using game::SimpleCameraShake;

namespace {

struct CameraTest : ::testing::Test {
    vox::testing::Harness h;
    Object* player = nullptr;
    Object* cam = nullptr;
    void SetUp() override {
        player = h.world().create("PlayerSprite");
        player->setPosition({-6, -5});
        cam = h.world().create("Camera");
        cam->setPosition({0, -2, -10});
    }
};

struct ScaleCase {
    double scale;
    bool follows;
};

class CameraFollowTest : public CameraTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CameraFollowTest, FollowsSidewaysOnlyAtNormalSpeed) {
    auto* follow = cam->add<CameraFollow>();
    h.step();
    // The distance is measured once at the start: camera 0 minus player -6.
    EXPECT_FLOAT_EQ(follow->offset, 6);
    // Changed only after the first step, so every case measures its offset at normal speed.
    h.time().timeScale = GetParam().scale;
    player->setPosition({3, 1});
    h.step();
    Vec3 at = cam->position();
    // Player at 3 plus the offset of 6. The 1.5 case stays at 0 because the camera asks for a
    // scale of exactly 1, not just for time that runs. The player's new height is ignored in every
    // case.
    EXPECT_FLOAT_EQ(at.x, GetParam().follows ? 9 : 0);
    EXPECT_FLOAT_EQ(at.y, -2);
    EXPECT_FLOAT_EQ(at.z, -10);
}

INSTANTIATE_TEST_SUITE_P(Scales, CameraFollowTest,
                         ::testing::Values(ScaleCase{1, true}, ScaleCase{0, false},
                                           ScaleCase{1.5, false}),
                         [](const auto& info) {
                             // std::to_string gives "1.500000", and three characters are enough to
                             // tell the cases apart, which gtest requires of their names.
                             return voxtest::caseName(
                                 "scale " + std::to_string(info.param.scale).substr(0, 3));
                         });

TEST(SimpleCameraShakeDamper, FullForThreeQuartersThenFades) {
    EXPECT_FLOAT_EQ(SimpleCameraShake::damper(0.1f), 1);
    EXPECT_FLOAT_EQ(SimpleCameraShake::damper(0.75f), 1);
    // Halfway through the last quarter: (1 - 0.875) × 4 = 0.5.
    EXPECT_FLOAT_EQ(SimpleCameraShake::damper(0.875f), 0.5f);
    EXPECT_FLOAT_EQ(SimpleCameraShake::damper(1.0f), 0);
    // Past the end it stays at 0. The bare formula would give -2 here and shake the other way.
    EXPECT_FLOAT_EQ(SimpleCameraShake::damper(1.5f), 0);
}

TEST_F(CameraTest, ShakeIsMostlySidewaysAndEnds) {
    auto* shake = cam->add<SimpleCameraShake>();
    h.step();
    EXPECT_EQ(SimpleCameraShake::_instance.get(), shake);
    shake->StartShake();
    float maxDx = 0, maxDy = 0;
    // Forty steps outlast the shake. Movement is taken from frame to frame, so the limits below
    // apply to a single frame's jolt, not to the distance from the start.
    for (int i = 0; i < 40; ++i) {
        Vec3 before = cam->position();
        h.step();
        maxDx = std::max(maxDx, std::abs(cam->position().x - before.x));
        maxDy = std::max(maxDy, std::abs(cam->position().y - before.y));
    }
    EXPECT_GT(maxDx, 0.02f);
    EXPECT_LE(maxDx, 0.1f);
    EXPECT_LE(maxDy, 0.01f);
    Vec3 settled = cam->position();
    h.step(5);
    EXPECT_EQ(cam->position(), settled);
}

TEST_F(CameraTest, AShakeStartedDuringAnotherRunsItsFullLengthAgain) {
    auto* shake = cam->add<SimpleCameraShake>();
    h.step();
    shake->StartShake();
    h.stepSeconds(0.4);
    shake->StartShake();
    h.stepSeconds(0.4);  // 0.8 s after the first start: the first shake alone would be over
    // The second start replaces the first. Two routines side by side would add up their jolts.
    EXPECT_EQ(h.world().routineCount(), 1u);
    Vec3 before = cam->position();
    h.step();
    EXPECT_NE(cam->position().x, before.x);
    // A little over 0.6 seconds after the second start, by which time its full length has passed.
    h.stepSeconds(0.2);
    EXPECT_EQ(h.world().routineCount(), 0u);
}

TEST_F(CameraTest, PausedShakeHoldsStill) {
    auto* shake = cam->add<SimpleCameraShake>();
    h.step();
    shake->StartShake();
    h.step(3);
    h.time().timeScale = 0;
    Vec3 held = cam->position();
    h.step(30);
    EXPECT_EQ(cam->position(), held);
    h.time().timeScale = 1;
    // Time runs again, so the held shake goes on and its routine finishes.
    h.stepSeconds(0.6);
    EXPECT_EQ(h.world().routineCount(), 0u);
}

}  // namespace
