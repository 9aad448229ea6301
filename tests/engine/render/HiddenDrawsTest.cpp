// What lies under the solid parts of later draws is not painted there: the solid bars of a
// picture with holes hide what is behind them, and many small solid things do not undo what a
// big one hides; nor are a blended picture's clear margins. The frame is still the very pixels
// of painting everything.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "engine/render/Canvas.h"
#include "engine/render/PaintBackEnd.h"
#include "engine/render/SpriteLibrary.h"

namespace vox {
namespace {

// A software canvas of the game's size with its back end, the shortcuts on or off.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<PaintBackEnd> backEnd;

    explicit Canvas(bool shortcuts) {
        backEnd = std::make_unique<PaintBackEnd>(renderer, false);
        backEnd->setShortcuts(shortcuts);
        if (shortcuts) backEnd->setCanvasSurface(surface);
    }
    ~Canvas() {
        backEnd.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    bool sameAs(const Canvas& o) const {
        SDL_RenderFlush(renderer);
        SDL_RenderFlush(o.renderer);
        return std::memcmp(surface->pixels, o.surface->pixels,
                           size_t(surface->pitch) * size_t(surface->h)) == 0;
    }
};

using Picture = std::function<uint8_t(int x, int y)>;  // a pixel's alpha

std::shared_ptr<const Pixels> picture(int w, int h, const Picture& alpha) {
    std::mt19937 rng(uint32_t(w * 31 + h));
    auto p = std::make_shared<Pixels>();
    p->width = w, p->height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p->rgba.insert(p->rgba.end(),
                           {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), alpha(x, y)});
    return p;
}

void copy(PaintBackEnd& b, const std::shared_ptr<const Pixels>& px, float x, float y) {
    auto t = b.makeTexture(px);
    ASSERT_TRUE(t);
    PaintCommand& c =
        b.keepPicture(PaintCommand::Op::Copy, t, nullptr, x, y, float(px->width),
                      float(px->height), Color{1, 1, 1, 1});
    b.seal(c);
}

void fill(PaintBackEnd& b, float x, float y, float w, float h) {
    // y up, as the painter's rectangles are.
    b.fill(Rect{x, float(kCanvasHeight) - y - h, w, h}, Color{0.8f, 0.3f, 0.1f, 1});
}

TEST(HiddenDraws, WhatSolidPartsHideIsNotPaintedAndTheFrameIsTheSame) {
    // A fence: three solid bars with clear gaps between them and a soft top; a translucent
    // band under it.
    auto fence = picture(800, 300, [](int x, int y) -> uint8_t {
        if (y < 20) return 90;
        return x % 300 < 200 ? 255 : 0;
    });
    auto band = picture(1200, 400, [](int, int) -> uint8_t { return 128; });
    auto badge = picture(400, 300, [](int x, int y) -> uint8_t {
        return x >= 150 && x < 250 && y >= 110 && y < 190 ? uint8_t(x + y) : 0;
    });
    const struct {
        const char* what;
        std::function<void(PaintBackEnd&)> draw;
        int64_t hidden;  // at least this many pixels are not painted
    } cases[] = {
        {"a picture with holes over a band",
         [&](PaintBackEnd& b) {
             copy(b, band, 100, 100);
             copy(b, fence, 300, 150);
         },
         // The clear and the band behind all three bars (280 rows of 600 columns each).
         2 * 280 * 600},
        {"a picture with wide clear margins",
         [&](PaintBackEnd& b) { copy(b, badge, 700, 300); },
         // Only its 100 × 80 middle shows.
         400 * 300 - 100 * 80},
        {"a big solid fill among many small ones",
         [&](PaintBackEnd& b) {
             fill(b, 200, 200, 1000, 500);
             for (int i = 0; i < 40; ++i) fill(b, 40.0f + float(i % 10) * 180, i < 20 ? 60 : 900, 30, 30);
         },
         1000 * 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas quick(true), plain(false);
        for (Canvas* canvas : {&quick, &plain}) {
            canvas->backEnd->beginFrame(Color{0.2f, 0.5f, 0.9f, 1});
            c.draw(*canvas->backEnd);
            canvas->backEnd->compose();
        }
        EXPECT_TRUE(quick.sameAs(plain));
        const int64_t painted = int64_t(quick.backEnd->stats().pixels);
        const int64_t all = int64_t(plain.backEnd->stats().pixels);
        EXPECT_GE(all - painted, c.hidden) << painted << " of " << all << " painted";
    }
}

TEST(HiddenDraws, APicturesSolidPartsAreFoundApartFromTheFirst) {
    auto fence = picture(800, 300, [](int x, int y) -> uint8_t {
        if (y < 20) return 90;
        return x % 300 < 200 ? 255 : 0;
    });
    PixelRect first = solidPart(fence->rgba.data(), 800, 300, 800 * 4);
    PixelRect more[3];
    moreSolidParts(fence->rgba.data(), 800, 300, 800 * 4, first, more, 3);
    // The middle bar first, then the two others, grown to their edges; nothing else.
    EXPECT_EQ(first, (PixelRect{300, 20, 200, 280}));
    EXPECT_EQ(more[0].area() + more[1].area(), 2 * 200 * 280);
    EXPECT_TRUE(more[2].empty());
    for (const PixelRect& r : {more[0], more[1]})
        EXPECT_TRUE(r == (PixelRect{0, 20, 200, 280}) || r == (PixelRect{600, 20, 200, 280}))
            << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

}  // namespace
}  // namespace vox
