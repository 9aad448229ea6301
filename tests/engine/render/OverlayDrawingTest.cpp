// A frame that is the last one with draws put on top of it (a screen dimming the menu it opens
// over) draws only the new draws where the old ones did not change: the menu under the dim is
// not drawn again, and the pixels are those of the plain way.
#include <gtest/gtest.h>

#include "engine/render/FillBlend.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/Harness.h"
#include "tests/engine/render/PixelCompare.h"

using namespace vox;

namespace {

// A menu of panels and labels; `pressed`: one button looks pressed; `screen`: a dimmed window
// over it all.
void menu(Painter& p, bool pressed, bool screen) {
    p.beginFrame(Color{0.2f, 0.5f, 0.8f, 1});
    for (int i = 0; i < 24; ++i) {
        Rect r{float(60 + (i % 6) * 300), float(80 + (i / 6) * 240), 260, 200};
        p.drawSprite("panel", r, SpriteStyle{.tint = Color{0.8f, 0.9f, 1, 0.9f}, .sliced = true});
        p.drawText("Пункт " + std::to_string(i), TextStyle{.size = 40, .color = Color{0, 0, 0, 1}}, r);
    }
    p.drawSprite("button", {860, 20, 200, 60},
                 SpriteStyle{.tint = pressed ? Color{0.7f, 0.7f, 0.7f, 1} : Color::white()});
    if (screen) {
        p.fillRect(Rect::canvas(), Color{0.05f, 0.1f, 0.17f, 0.95f});
        p.drawSprite("panel", {400, 240, 1120, 600}, SpriteStyle{.sliced = true});
        p.drawText("Окно", TextStyle{.size = 60, .color = Color{0, 0, 0, 1}}, {400, 700, 1120, 100});
    }
    p.endFrame();
}

TEST(OverlayDrawingTest, DrawsPutOnTopOfAnUnchangedFrameAreDrawnAloneOverIt) {
    vox::testing::Harness h;
    ASSERT_TRUE(FillBlend::matchesSdl());  // else the dim is blended by SDL here
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas quick(render.sprites(), render.fonts()), plain(render.sprites(), render.fonts());
    plain.painter().setShortcuts(false);
    const double screen = double(PixelRect::canvas().area());
    struct Step {
        bool pressed, screen;
        double atMostScreens;  // what the frame may paint
    };
    // The menu (drawn over a few frames, as its stretched pictures are made); pressed; the
    // screen opening as the button comes up: around the button all is drawn, elsewhere only the
    // dim and the window over the menu kept (drawn anew with the menu it would be three
    // screens); the screen at rest; closed again.
    for (const Step& s : {Step{false, false, 9}, Step{false, false, 9}, Step{false, false, 9},
                          Step{true, false, 0.1}, Step{false, true, 1.6}, Step{false, true, 9},
                          Step{false, false, 9}}) {
        SCOPED_TRACE(std::to_string(s.pressed) + " " + std::to_string(s.screen));
        menu(quick.painter(), s.pressed, s.screen);
        menu(plain.painter(), s.pressed, s.screen);
        EXPECT_LE(double(quick.painter().stats().pixels) / screen, s.atMostScreens);
        ASSERT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
    }
}

}  // namespace
