// A window drawn by the processor draws every draw at the window's own size, not a 1920 × 1080
// canvas scaled afterwards: what it shows is the canvas scaled down, the shortcuts still give
// the very pixels of the plain way there, and pieces cut to whole pixels meet without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/WindowPresenter.h"
#include "engine/testing/Harness.h"
#include "tests/engine/render/PixelCompare.h"

using namespace vox;

namespace {

// `big` scaled to `w` × `h`, bilinear, sampled as a window shows a scaled canvas.
Pixels scaledDown(const Pixels& big, int w, int h) {
    Pixels out;
    out.width = w;
    out.height = h;
    out.rgba.resize(size_t(w) * size_t(h) * 4);
    const float kx = float(big.width) / float(w), ky = float(big.height) / float(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sx = std::clamp((float(x) + 0.5f) * kx - 0.5f, 0.0f, float(big.width - 2));
            float sy = std::clamp((float(y) + 0.5f) * ky - 0.5f, 0.0f, float(big.height - 2));
            int x0 = int(sx), y0 = int(sy);
            float fx = sx - float(x0), fy = sy - float(y0);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int u, int v) {
                    return float(big.rgba[(size_t(v) * size_t(big.width) + size_t(u)) * 4 + c]);
                };
                float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
                float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
                out.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + c] =
                    uint8_t(std::lround(top + (bottom - top) * fy));
            }
        }
    return out;
}

// The mean and the largest difference of any channel inside `r` (pixels from the top left).
struct Difference {
    double mean = 0;
    int worst = 0;
};
Difference differenceIn(const Pixels& a, const Pixels& b, int x0, int y0, int x1, int y1) {
    Difference d;
    int64_t sum = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) {
                size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 4 + size_t(c);
                int e = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
                sum += e, ++n;
                d.worst = std::max(d.worst, e);
            }
    d.mean = n ? double(sum) / double(n) : 0;
    return d;
}

// A menu's kind of frame: a sky, panels in nine slices at whole canvas pixels (which are not
// whole pixels of a smaller window), a hero, a circle, a label.
void drawScreen(Painter& p, float shift) {
    p.beginFrame(Color{0.55f, 0.78f, 0.95f, 1});
    p.drawSprite("sky", {-60, -40, 2100, 1200}, SpriteStyle{});
    SpriteStyle sliced;
    sliced.sliced = true;
    p.drawSprite("panel_dark", {101 + shift, 98, 611, 403}, sliced);
    p.drawSprite("button", {1203, 611 + shift, 433, 121}, sliced);
    p.drawSprite("hero", {900.5f + shift, 200.2f, 250, 300}, SpriteStyle{});
    p.drawCircle({1500, 300}, 90, Color{0.9f, 0.3f, 0.2f, 1});
    TextStyle t;
    t.size = 64;
    t.color = Color{1, 1, 1, 1};
    p.drawText("Рекорды", t, {101 + shift, 800, 611, 120});
    p.endFrame();
}

}  // namespace

TEST(WindowSizeDrawingTest, TheWindowShowsTheCanvasScaledDownWithoutSeams) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    const WindowPresenter::Fit fit = WindowPresenter::fitIn(1728, 972);
    ASSERT_EQ(fit.w, 1728);
    OffscreenCanvas canvas(render.sprites(), render.fonts());
    OffscreenCanvas window(render.sprites(), render.fonts(), fit.k, fit.w, fit.h);
    ASSERT_TRUE(canvas.valid() && window.valid());
    drawScreen(canvas.painter(), 0);
    drawScreen(window.painter(), 0);
    Pixels shown = window.pixels();
    ASSERT_EQ(shown.width, 1728);
    ASSERT_EQ(shown.height, 972);
    Pixels reference = scaledDown(canvas.pixels(), fit.w, fit.h);
    // Everything in its place: edges differ a little (painted at the size shown rather than
    // stretched), nothing more.
    EXPECT_LT(differenceIn(shown, reference, 0, 0, fit.w, fit.h).mean, 3.0);
    // Inside the dark panel (y down: canvas 98..501 up is 579..982 from the top) no line
    // of the sky shows through between its pieces.
    const float k = fit.k;
    Difference inside = differenceIn(shown, reference, int(130 * k), int(600 * k),
                                     int(680 * k), int(950 * k));
    EXPECT_LT(inside.worst, 40) << "a seam inside the panel";
}

TEST(WindowSizeDrawingTest, AtAWindowsSizeTheShortcutsGiveThePixelsOfThePlainWay) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    const WindowPresenter::Fit fit = WindowPresenter::fitIn(1366, 700);
    OffscreenCanvas quick(render.sprites(), render.fonts(), fit.k, fit.w, fit.h);
    OffscreenCanvas plain(render.sprites(), render.fonts(), fit.k, fit.w, fit.h);
    plain.painter().setShortcuts(false);
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        float shift = float(frame % 5 * 37);
        drawScreen(quick.painter(), shift);
        drawScreen(plain.painter(), shift);
        ASSERT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
        // The first frame is the whole window, no more; once the stretched copies are in (the
        // second frame), only what moved is drawn again.
        const std::vector<PixelRect>& areas = quick.painter().drawnAreas();
        if (frame == 0) {
            ASSERT_EQ(areas.size(), 1u);
            EXPECT_EQ(areas[0], (PixelRect{0, 0, fit.w, fit.h}));
        } else if (frame >= 2) {
            EXPECT_LT(quick.painter().stats().pixels, uint64_t(fit.w) * fit.h);
        }
    }
}
