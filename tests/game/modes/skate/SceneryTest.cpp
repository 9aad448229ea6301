// The skate mode's scenery movers, the camera shake and the menu button, on objects of their own.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Mover3D.h"
#include "engine/runtime/SceneManager.h"
#include "engine/testing/Harness.h"
#include "game/modes/skate/CameraShake.h"
#include "game/modes/skate/OpenLevel.h"
#include "game/modes/skate/SceneryLoop.h"
#include "game/modes/skate/SpeedSkate.h"

using namespace vox;

namespace {

// The three cases run the same 60 frames with game time at normal speed, doubled and stopped. With
// acceleration 1 the speed of 2 grows to about 3, to about 4, or not at all, so the drift has to
// follow scaled time rather than frames.
TEST(SpeedSkate, DriftsBackwardsFasterWithGameTime) {
    struct Case {
        double timeScale;
        float speedAfterOneSecond;
    };
    for (Case c : {Case{1, 3}, Case{2, 4}, Case{0, 2}}) {
        SCOPED_TRACE(c.timeScale);
        vox::testing::Harness h;
        Object* o = h.world().create("Scenery");
        auto* mover = o->add<Mover3D>();  // faces +z: backwards is -z
        auto* drift = o->add<game::SpeedSkate>();
        drift->speed = 2;
        drift->acceleration = 1;
        h.step();
        EXPECT_FLOAT_EQ(mover->velocity().z, -2 - 1.0f / 60);  // started, then one frame on
        h.time().timeScale = c.timeScale;
        h.step(60);
        // The first step, taken before the time scale is set, has already added 1/60 to the speed.
        // The real values are therefore near 3.017, 4.017 and 2.017, which the 0.05 tolerance
        // covers.
        EXPECT_NEAR(drift->speed, c.speedAfterOneSecond, 0.05);
        EXPECT_NEAR(mover->velocity().z, -drift->speed, 1e-5);
        EXPECT_FLOAT_EQ(mover->velocity().x, 0);
    }
}

TEST(SceneryLoop, ComesBackOnTheRight) {
    struct Case {
        float x, after;
    };
    // The shift is made in whole spans: -12.5 + 24 = 11.5, while -40 needs two, -40 + 48 = 8. An
    // object still right of the edge, at -11.9, stays where it is.
    for (Case c : {Case{-11.9f, -11.9f}, Case{-12.5f, 11.5f}, Case{-40, 8}}) {
        SCOPED_TRACE(c.x);
        vox::testing::Harness h;
        Object* o = h.world().create("Skyline");
        o->setPosition({c.x, 1.5f, 2});
        o->add<game::SceneryLoop>();  // edge -12, span 24
        h.step();
        EXPECT_FLOAT_EQ(o->position().x, c.after);
        EXPECT_FLOAT_EQ(o->position().y, 1.5f);
    }
}

struct CameraShakeTest : ::testing::Test {
    vox::testing::Harness h;
    Object* cam = nullptr;
    game::CameraShake* shake = nullptr;
    const Vec3 home{1, -2, -10};

    void SetUp() override {
        cam = h.world().create("Main Camera");
        cam->setPosition(home);
        // A tilt other than zero, like the uneven home position, shows that a shake returns to the
        // camera's own pose and not to a default one.
        cam->setRotation(10);
        shake = cam->add<game::CameraShake>();
        h.step();
    }
    float offset() const { return (cam->position() - home).length(); }
};

TEST_F(CameraShakeTest, OneShakeFadesOutInFifteenFramesAndPutsTheCameraBack) {
    shake->Shake();
    int moved = 0;
    for (int f = 0; f < 15; ++f) {
        // Read before the step, because the step lowers the intensity and the offset is bounded by
        // the value the frame began with.
        float strength = shake->intensity();
        h.step();
        EXPECT_LE(offset(), strength + 1e-6f);
        EXPECT_NEAR(cam->rotation(), 10, 1.0f);
        if (offset() > 0) ++moved;
    }
    // One of the fifteen frames may leave the camera exactly at home, since the strength is
    // running out by then.
    EXPECT_GE(moved, 14);
    h.step();
    EXPECT_FALSE(shake->isShaking());
    EXPECT_EQ(cam->position(), home);
    EXPECT_NEAR(cam->rotation(), 10, 1e-4f);
}

TEST_F(CameraShakeTest, EveryShakeRestartsAtFullStrengthFromTheSameOrigin) {
    shake->Shake();
    h.step(10);
    EXPECT_LT(shake->intensity(), 0.015f);
    shake->Shake();  // the camera is off its place now; the origin stays the first one
    EXPECT_FLOAT_EQ(shake->intensity(), 0.03f);
    // Fifteen frames of shaking and one more that puts the camera back.
    h.step(16);
    EXPECT_EQ(cam->position(), home);
}

TEST(CameraShakeQuat, ATurnAboutZGoesThereAndBack) {
    for (float deg : {0.0f, 10.0f, -35.0f, 170.0f})
        EXPECT_NEAR(game::CameraShake::Quat::aboutZ(deg).zDegrees(), deg, 1e-4f);
}

TEST(OpenLevel, ShrinksWhileHeldThenLoadsItsSceneAtNormalSpeed) {
    vox::testing::Harness h;
    Object* button = h.world().create("MenuButton");
    auto* open = button->add<game::OpenLevel>();
    open->levelName = "Menu";
    h.step();
    // An unusual speed, so that the check for 1 after the release proves a reset.
    h.time().timeScale = 2.5;
    open->onPressBegin();
    EXPECT_FLOAT_EQ(button->localScale().x, 0.9f);
    open->onPressEnd();
    EXPECT_FLOAT_EQ(button->localScale().x, 1);
    EXPECT_EQ(h.time().timeScale, 1);
    // The release only asks for the scene; the check waits for a frame to bring it in.
    h.step();
    EXPECT_EQ(h.engine().scenes().activeName(), "Menu");
}

}  // namespace
