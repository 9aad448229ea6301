// A window drawn by the processor is shown piece by piece: the changed areas of the canvas,
// scaled into the window's surface, must give the very pixels of the whole canvas scaled at once,
// hand over only their own rectangles, keep red red in the window's byte order, and black bands.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/WindowPresenter.h"

namespace vox {
namespace {

struct Surfaces {
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ~Surfaces() { SDL_FreeSurface(canvas); }

    // A canvas full of detail: every pixel differs from its neighbours.
    void pattern(int seed) {
        for (int y = 0; y < kCanvasHeight; ++y) {
            auto* row = static_cast<uint8_t*>(canvas->pixels) + y * canvas->pitch;
            for (int x = 0; x < kCanvasWidth; ++x) {
                uint8_t* p = row + x * 4;
                p[0] = uint8_t(x * 7 + y * 3 + seed);
                p[1] = uint8_t(x * 13 ^ y * 5);
                p[2] = uint8_t(y * 11 + seed * 3);
                p[3] = 255;
            }
        }
    }
    void fill(const PixelRect& r, uint8_t red, uint8_t green, uint8_t blue) {
        SDL_Rect s{r.x, r.y, r.w, r.h};
        SDL_FillRect(canvas, &s, SDL_MapRGBA(canvas->format, red, green, blue, 255));
    }
};

struct Window {
    SDL_Surface* surface;
    std::vector<SDL_Rect> shown;
    Window(int w, int h, Uint32 format = SDL_PIXELFORMAT_ARGB8888)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Window() { SDL_FreeSurface(surface); }
    WindowSurface side() {
        return {[this] { return surface; },
                [this](const SDL_Rect* r, int n) { shown.assign(r, r + n); }};
    }
    bool samePixels(const Window& o) const {
        for (int y = 0; y < surface->h; ++y)
            if (std::memcmp(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                            static_cast<uint8_t*>(o.surface->pixels) + y * o.surface->pitch,
                            size_t(surface->w) * 4) != 0)
                return false;
        return true;
    }
    uint32_t at(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                 y * surface->pitch)[x];
    }
};

struct WindowSize {
    int w, h;
};
struct ChangedAreas : ::testing::TestWithParam<WindowSize> {};

// Smaller than the canvas (as a window opens on a 1920 × 1080 display), much smaller, and larger.
INSTANTIATE_TEST_SUITE_P(WindowPresenter, ChangedAreas,
                         ::testing::Values(WindowSize{1728, 972}, WindowSize{701, 500},
                                           WindowSize{2560, 1440}));

TEST_P(ChangedAreas, GiveThePixelsOfTheWholeCanvasScaled) {
    const int ww = GetParam().w, wh = GetParam().h;
    Surfaces c;
    c.pattern(1);
    Window pieces(ww, wh), whole(ww, wh);
    WindowPresenter byPieces(pieces.side()), atOnce(whole.side());
    byPieces.present(c.canvas, {}, true);

    // Areas that change, at odd places and sizes, some touching the canvas's edges.
    const std::vector<PixelRect> areas = {
        {101, 37, 333, 211}, {0, 0, 17, 9}, {1900, 1000, 20, 80}, {640, 700, 1, 1}};
    int seed = 2;
    for (const PixelRect& a : areas) c.fill(a, uint8_t(seed * 40), 200, uint8_t(255 - seed * 30)), ++seed;
    int64_t shown = byPieces.present(c.canvas, areas, false);
    atOnce.present(c.canvas, {}, true);
    EXPECT_TRUE(pieces.samePixels(whole));

    // Only the areas (and a pixel around them) were handed over.
    int64_t expected = 0;
    float k = WindowPresenter::fitIn(ww, wh).k;
    for (const PixelRect& a : areas) expected += int64_t((a.w + 4) * k + 2) * int64_t((a.h + 4) * k + 2);
    EXPECT_LE(shown, expected);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(pieces.shown.size(), areas.size());
    for (const SDL_Rect& r : pieces.shown) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, ww);
        EXPECT_LE(r.y + r.h, wh);
    }
}

TEST(WindowPresenter, KeepsColoursInTheWindowsByteOrderAndLetterboxes) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        Surfaces c;
        c.fill(PixelRect::canvas(), 255, 0, 0);
        // A wider window than the canvas: black bands at the sides.
        Window w(2000, kCanvasHeight, format);
        WindowPresenter p(w.side());
        p.present(c.canvas, {}, true);
        uint8_t r, g, b;
        SDL_GetRGB(w.at(1000, 500), w.surface->format, &r, &g, &b);
        EXPECT_EQ(r, 255) << SDL_GetPixelFormatName(format);
        EXPECT_EQ(b, 0);
        SDL_GetRGB(w.at(10, 500), w.surface->format, &r, &g, &b);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(int(w.shown.size()), 1);
    }
}

TEST(WindowPresenter, AWindowOfTheCanvasSizeShowsItsPixelsUnchanged) {
    Surfaces c;
    c.pattern(5);
    Window w(kCanvasWidth, kCanvasHeight, SDL_PIXELFORMAT_ABGR8888);  // RGBA32's own bytes
    WindowPresenter p(w.side());
    p.present(c.canvas, {}, true);
    for (int y : {0, 1, 539, 1079})
        EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(w.surface->pixels) + y * w.surface->pitch,
                              static_cast<uint8_t*>(c.canvas->pixels) + y * c.canvas->pitch,
                              size_t(kCanvasWidth) * 4),
                  0);
}

TEST(WindowPresenter, ACanvasDrawnAtTheWindowsSizeIsCopiedStraightAreaByArea) {
    Window w(2000, 1000);  // wider than the canvas: bands at the sides
    const WindowPresenter::Fit fit = WindowPresenter::fitIn(2000, 1000);
    ASSERT_GT(fit.x, 0);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, fit.w, fit.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 10, 20, 30, 255));
    WindowPresenter p(w.side());
    p.present(canvas, {}, true);
    const PixelRect area{300, 200, 51, 40};  // not a whole number of four-pixel steps
    SDL_Rect r{area.x, area.y, area.w, area.h};
    SDL_FillRect(canvas, &r, SDL_MapRGBA(canvas->format, 250, 0, 5, 255));
    int64_t shown = p.present(canvas, {area}, false);
    EXPECT_EQ(shown, area.area());
    ASSERT_EQ(w.shown.size(), 1u);
    EXPECT_EQ(w.shown[0].x, fit.x + area.x);
    EXPECT_EQ(w.shown[0].y, fit.y + area.y);
    uint8_t red, green, blue;
    SDL_GetRGB(w.at(fit.x + area.x, fit.y + area.y), w.surface->format, &red, &green, &blue);
    EXPECT_EQ(red, 250);
    EXPECT_EQ(blue, 5);
    SDL_GetRGB(w.at(fit.x + area.right() - 1, fit.y + area.y), w.surface->format, &red, &green,
               &blue);
    EXPECT_EQ(red, 250);
    EXPECT_EQ(blue, 5);
    SDL_GetRGB(w.at(fit.x + area.x - 1, fit.y + area.y), w.surface->format, &red, &green, &blue);
    EXPECT_EQ(red, 10);
    EXPECT_EQ(blue, 30);
    SDL_GetRGB(w.at(fit.x - 1, 500), w.surface->format, &red, &green, &blue);
    EXPECT_EQ(red + green + blue, 0);  // the band
    // A canvas drawn for another size of the window is not shown; the next frame is shown whole.
    SDL_Surface* stale = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(p.present(stale, {area}, false), 0);
    EXPECT_EQ(p.present(canvas, {area}, false), int64_t(2000) * 1000);
    SDL_FreeSurface(stale);
    SDL_FreeSurface(canvas);
}

}  // namespace
}  // namespace vox
