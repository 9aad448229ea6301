// Stretched copies are kept within a memory budget: past it the least recently drawn go, never one
// the frame draws, and a copy let go is stretched again to the same pixels when drawn again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/render/StretchCache.h"

namespace vox {
namespace {

std::shared_ptr<PaintTexture> picture(int w, int h) {
    auto t = std::make_shared<PaintTexture>();
    t->source = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint8_t*>(t->source->pixels);
    for (int i = 0; i < t->source->pitch * h; ++i) px[i] = uint8_t(i * 7 + i / 97);
    t->id = newPaintTextureId();
    t->w = w;
    t->h = h;
    return t;
}

bool samePixels(const PaintTexture& a, const PaintTexture& b) {
    return a.w == b.w && a.h == b.h && a.source->pitch == b.source->pitch &&
           std::memcmp(a.source->pixels, b.source->pixels, size_t(a.source->pitch) * a.h) == 0;
}

TEST(StretchCache, CopiesTheFrameDrawsStayEvenPastTheBudget) {
    auto a = picture(40, 30), b = picture(40, 30), c = picture(40, 30);
    StretchCache cache(nullptr, 2 * 100 * 80 * 4);  // room for two copies
    std::shared_ptr<PaintTexture> first[3];
    for (uint64_t frame = 1; frame <= 4; ++frame) {
        int i = 0;
        for (auto* p : {&a, &b, &c}) {
            auto s = cache.stretched(*p, nullptr, 100, 80, frame);
            if (frame == 2) first[i] = s;
            if (frame > 2) {
                EXPECT_EQ(s, first[i]) << "copy " << i << " in frame " << frame;
            }
            ++i;
        }
        cache.trim(frame);
    }
    EXPECT_EQ(cache.made(), 3u);
}

TEST(StretchCache, PastItsBudgetTheLeastRecentlyDrawnGoAndComeBackTheSame) {
    auto a = picture(40, 30), b = picture(40, 30), c = picture(40, 30), d = picture(40, 30);
    StretchCache cache(nullptr, 3 * 100 * 80 * 4);  // room for three copies
    uint64_t frame = 0;
    auto ask = [&](const std::shared_ptr<PaintTexture>& p) {
        return cache.stretched(p, nullptr, 100, 80, frame);
    };
    for (frame = 1; frame <= 2; ++frame)
        for (auto* p : {&a, &b, &c}) ask(*p);
    frame = 3;
    const auto keptA = ask(a), keptB = ask(b), keptC = ask(c);
    ASSERT_TRUE(keptA && keptB && keptC);
    // b is last drawn in frame 3, c in frame 5; a fourth copy (frame 8) leaves room for one less.
    for (frame = 4; frame <= 8; ++frame) {
        ask(a);
        if (frame <= 5) ask(c);
        if (frame >= 7) ask(d);
    }
    frame = 8;
    EXPECT_EQ(cache.made(), 3u);
    EXPECT_EQ(ask(a), keptA);
    EXPECT_EQ(ask(c), keptC);
    EXPECT_LE(cache.bytes(), 3u * 100 * 80 * 4);
    // Drawn again, b is stretched again (on its second frame), to the very same pixels.
    frame = 9;
    EXPECT_EQ(ask(b), nullptr);
    frame = 10;
    auto again = ask(b);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, keptB);
    EXPECT_TRUE(samePixels(*again, *keptB));
}

TEST(StretchCache, CopiesWithinTheBudgetStayUntilUnusedForAWhile) {
    auto a = picture(40, 30), b = picture(40, 30);
    StretchCache cache(nullptr);
    for (uint64_t frame = 1; frame <= 2; ++frame) {
        cache.stretched(a, nullptr, 100, 80, frame);
        cache.stretched(b, nullptr, 100, 80, frame);
    }
    // Only a is drawn after that: b stays until the trim finds it unused for three seconds.
    for (uint64_t frame = 3; frame <= 120; ++frame) cache.stretched(a, nullptr, 100, 80, frame);
    cache.trim(120);
    EXPECT_EQ(cache.made(), 2u);
    for (uint64_t frame = 121; frame <= 240; ++frame) cache.stretched(a, nullptr, 100, 80, frame);
    cache.trim(240);
    EXPECT_EQ(cache.made(), 1u);
}

}  // namespace
}  // namespace vox
