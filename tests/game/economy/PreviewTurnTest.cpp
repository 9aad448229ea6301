// Turning the skin preview: a moving touch turns it a tenth of a degree per pixel, a touch that
// begins or rests does not; a drag that began on the model turns it a degree per pixel; the turn
// shows as a narrowing model with its back view while it faces away.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/economy/ModelYaw.h"
#include "game/economy/RotateCharacterMenu.h"
#include "game/economy/RotateTest2.h"

using namespace vox;
using namespace vox::testing;

namespace {

// A model in the middle of the canvas with its front and back views.
struct Preview {
    Harness h;
    Object* model = nullptr;
    Object* front = nullptr;
    Object* back = nullptr;
    game::ModelYaw* yaw = nullptr;

    Preview() {
        World& w = h.world();
        model = w.create("SkinModel");
        auto* r = model->add<UiRect>();
        r->setSize({300, 400});
        model->add<Image>();
        yaw = model->add<game::ModelYaw>();
        front = w.create("Front", model);
        back = w.create("Back", model);
        yaw->front = front->handle();
        yaw->back = back->handle();
    }
    float width() const { return model->localScale().x; }
};

TEST(PreviewTurnTest, OnlyAMovingTouchTurnsTheModel) {
    Preview p;
    auto* turner = p.model->add<game::RotateCharacterMenu>();
    p.h.step();
    using T = InputEvent::Type;
    touch(p.h, T::TouchBegin, 1, {100, 100});
    p.h.step(3);  // begun, then resting
    EXPECT_EQ(p.yaw->yaw(), 0);
    touch(p.h, T::TouchMove, 1, {110, 100});  // 10 px to the right
    EXPECT_NEAR(p.yaw->yaw(), 359.0f, 1e-3);
    EXPECT_NEAR(turner->lastStep().y, -1.0f, 1e-4);
    p.h.step();  // resting again
    EXPECT_NEAR(p.yaw->yaw(), 359.0f, 1e-3);
    touch(p.h, T::TouchMove, 1, {80, 140});  // 30 px to the left; up and down do not count
    EXPECT_NEAR(p.yaw->yaw(), 2.0f, 1e-3);
    touch(p.h, T::TouchEnd, 1, {80, 140});
    EXPECT_NEAR(p.yaw->yaw(), 2.0f, 1e-3);
}

TEST(PreviewTurnTest, ADragThatBeganOnTheModelTurnsItAndTheTurnShows) {
    Preview p;
    auto* turner = p.model->add<game::RotateTest2>();
    p.h.step();
    Vec2 c = pressPointOf(p.h, "SkinModel");
    // A drag that begins beside the model turns nothing.
    drag(p.h, c + Vec2{400, 0}, c + Vec2{500, 0});
    EXPECT_EQ(p.yaw->yaw(), 0);

    pointerDown(p.h, c);
    EXPECT_TRUE(turner->rotating());
    pointerMove(p.h, c + Vec2{30, 0});  // right: −30°
    EXPECT_NEAR(p.yaw->yaw(), 330.0f, 1e-3);
    EXPECT_NEAR(p.width(), std::cos(30.0f * 3.14159265f / 180), 1e-3);
    EXPECT_TRUE(p.front->activeSelf());
    EXPECT_FALSE(p.back->activeSelf());
    pointerMove(p.h, c + Vec2{30, 120});  // up turns the same way: −120° more
    EXPECT_NEAR(p.yaw->yaw(), 210.0f, 1e-3);
    EXPECT_FALSE(p.front->activeSelf()) << "facing away, the back shows";
    EXPECT_TRUE(p.back->activeSelf());
    pointerUp(p.h, c + Vec2{30, 120});
    EXPECT_FALSE(turner->rotating());
    pointerMove(p.h, c + Vec2{300, 0});
    EXPECT_NEAR(p.yaw->yaw(), 210.0f, 1e-3);

    // Seen edge-on the model is a sliver, never nothing.
    p.yaw->turn(-120);
    EXPECT_NEAR(p.yaw->yaw(), 90.0f, 1e-3);
    EXPECT_GT(p.width(), 0.0f);
    EXPECT_LT(p.width(), 0.05f);
}

}  // namespace
