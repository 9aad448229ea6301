// The pictures of text are kept within a memory budget: past it the least recently drawn go,
// never one drawn in this frame or the one before, and one let go is rendered again the same.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextPictures.h"
#include "engine/testing/Harness.h"

namespace vox {
namespace {

bool samePixels(const PaintTexture& a, const PaintTexture& b) {
    return a.w == b.w && a.h == b.h && a.source && b.source && a.source->pitch == b.source->pitch &&
           std::memcmp(a.source->pixels, b.source->pixels, size_t(a.source->pitch) * a.h) == 0;
}

TEST(TextPictures, PastTheBudgetTheLeastRecentlyDrawnGoAndComeBackTheSame) {
    vox::testing::Harness h;
    FontBook& fonts = h.engine().module<RenderModule>()->fonts();
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
    ASSERT_TRUE(renderer);
    {
        TextStyle style;
        style.size = 40;
        TextPictures probe(renderer, fonts, true);
        const size_t one = probe.get("Монеты 100", style, 0, false) ? probe.bytes() : 0;
        ASSERT_GT(one, 0u);
        // Room for four labels and a half of that size.
        TextPictures text(renderer, fonts, true, one * 4 + one / 2);
        const char* labels[] = {"Монеты 100", "Монеты 200", "Монеты 300", "Монеты 400",
                                "Монеты 500"};
        uint64_t frame = 1;
        auto drawn = [&](std::initializer_list<int> which) {
            text.beginFrame(frame++);
            for (int i : which) ASSERT_TRUE(text.get(labels[i], style, 0, false));
        };
        drawn({0, 1, 2, 3});
        drawn({0, 1, 2, 3});
        auto first = text.get(labels[0], style, 0, false);
        auto second = text.get(labels[1], style, 0, false);
        // 0 is last drawn in frame 2, 1 in frame 3; a fifth label leaves room for one less:
        // 0, drawn longest ago, goes.
        drawn({1, 2, 3});
        drawn({2, 3, 4});
        drawn({2, 3, 4});
        EXPECT_EQ(text.size(), 4u);
        EXPECT_EQ(text.get(labels[1], style, 0, false), second);
        EXPECT_LE(text.bytes(), one * 4 + one / 2);
        // Drawn again, it is rendered again, to the same pixels; all five drawn together, over
        // the budget, all stay.
        drawn({0, 1, 2, 3, 4});
        auto again = text.get(labels[0], style, 0, false);
        ASSERT_TRUE(again);
        EXPECT_NE(again, first);
        EXPECT_TRUE(samePixels(*again, *first));
        drawn({0, 1, 2, 3, 4});
        drawn({0, 1, 2, 3, 4});
        EXPECT_EQ(text.size(), 5u);
        EXPECT_EQ(text.get(labels[0], style, 0, false), again);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(canvas);
}

}  // namespace
}  // namespace vox
