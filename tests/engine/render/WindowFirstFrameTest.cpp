// A window drawn by the processor shows its first picture complete: every label and picture of
// the scene is made for it, rather than the window staying black over frames held back while
// they are made.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/render/WindowPresenter.h"
#include "engine/testing/Harness.h"
#include "tests/engine/render/PixelCompare.h"

using namespace vox;

namespace {

// The pixels a window surface (bytes R, G, B, A) shows inside `fit`.
Pixels shownIn(SDL_Surface* s, const WindowPresenter::Fit& fit) {
    Pixels out;
    out.width = fit.w;
    out.height = fit.h;
    out.rgba.resize(size_t(fit.w) * size_t(fit.h) * 4);
    for (int y = 0; y < fit.h; ++y)
        std::memcpy(&out.rgba[size_t(y) * size_t(fit.w) * 4],
                    static_cast<const uint8_t*>(s->pixels) + ptrdiff_t(fit.y + y) * s->pitch +
                        ptrdiff_t(fit.x) * 4,
                    size_t(fit.w) * 4);
    return out;
}

TEST(WindowFirstFrame, IsShownCompleteAtOnce) {
    vox::testing::Harness h;
    ASSERT_FALSE(h.loadScene("Start"));
    auto& render = *h.engine().module<RenderModule>();
    SDL_Surface* window =
        SDL_CreateRGBSurfaceWithFormat(0, 1366, 768, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(window, nullptr);
    int handedOver = 0;
    render.attachWindowSurface(
        {[window] { return window; }, [&handedOver](const SDL_Rect*, int) { ++handedOver; }});
    const WindowPresenter::Fit fit = WindowPresenter::fitIn(1366, 768);

    h.step(1);
    EXPECT_FALSE(render.lastWindowFrame().held);
    EXPECT_TRUE(render.lastWindowFrame().whole);
    EXPECT_EQ(handedOver, 1);
    // What the window shows is the frame as the plain way draws it, all of it.
    OffscreenCanvas plain(render.sprites(), render.fonts(), fit.k, fit.w, fit.h);
    plain.painter().setShortcuts(false);
    render.drawFrame(plain.painter());
    EXPECT_TRUE(voxtest::samePixels(shownIn(window, fit), plain.pixels()));

    render.detachWindow();
    SDL_FreeSurface(window);
}

}  // namespace
