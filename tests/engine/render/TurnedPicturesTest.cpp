// Turned pictures are made once per picture, step, flip and pivot, kept while frames use them,
// and let go only once unused for a while.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/TurnedPictures.h"

namespace vox {
namespace {

std::shared_ptr<const Pixels> picture(int w, int h) {
    auto p = std::make_shared<Pixels>();
    p->width = w;
    p->height = h;
    p->rgba.assign(size_t(w) * h * 4, 255);
    return p;
}

struct Counting {
    int made = 0;
    TurnedPictures::MakeTexture make() {
        return [this](std::shared_ptr<const Pixels> px) {
            ++made;
            auto t = std::make_shared<PaintTexture>();
            t->w = px->width;
            t->h = px->height;
            return t;
        };
    }
};

TEST(TurnedPictures, MadeOncePerPictureStepFlipAndPivot) {
    TurnedPictures cache;
    Counting c;
    auto a = picture(40, 20), b = picture(40, 20);
    Vec2 centre{20, 10};
    const auto* first = cache.get(a, 10, false, false, centre, 1, c.make()).texture.get();
    EXPECT_EQ(cache.get(a, 10, false, false, centre, 2, c.make()).texture.get(), first);
    EXPECT_EQ(c.made, 1);
    cache.get(b, 10, false, false, centre, 3, c.make());          // another picture
    cache.get(a, 11, false, false, centre, 3, c.make());          // another step
    cache.get(a, 10, true, false, centre, 3, c.make());           // flipped
    auto& low = cache.get(a, 10, false, false, {20, 0}, 3, c.make());  // turned about its foot
    EXPECT_EQ(c.made, 5);
    EXPECT_NE(low.pivot.y, cache.get(a, 10, false, false, centre, 3, c.make()).pivot.y);
}

TEST(TurnedPictures, KeptWhileUsedAndLetGoOnceUnused) {
    TurnedPictures cache;
    Counting c;
    auto spinning = picture(32, 32), gone = picture(32, 32);
    uint64_t frame = 1;
    cache.get(gone, 0, false, false, {16, 16}, frame, c.make());
    for (; frame < 2000; ++frame) {
        // A spinning coin: every step of the turn, over and over.
        cache.get(spinning, int(frame % 180), false, false, {16, 16}, frame, c.make());
        if (frame % 60 == 0) cache.trim(frame);
    }
    EXPECT_EQ(c.made, 1 + 180);  // never made again while in use
    EXPECT_EQ(cache.size(), 180u);  // the one unused for long is let go
}

}  // namespace
}  // namespace vox
