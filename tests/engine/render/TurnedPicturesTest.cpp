// Turned pictures are made once per picture, step, flip and pivot, kept while frames use them,
// and let go only once unused for a while.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/TurnPicture.h"
#include "engine/render/TurnedPictures.h"

namespace vox {
namespace {

// Each call gives a new picture of opaque white, so two pictures of one size hold equal bytes but
// are different objects. The cache tests lean on this: a hit for such a twin would mean pictures
// were told apart by their content.
std::shared_ptr<const Pixels> picture(int w, int h) {
    auto p = std::make_shared<Pixels>();
    p->width = w;
    p->height = h;
    p->rgba.assign(size_t(w) * h * 4, 255);
    return p;
}

// Stands in for the maker of textures and counts its calls, so a rise in `made` is a miss in the
// cache. The function from make() holds `this`: the Counting must outlive it. Its textures have a
// size but no pixels.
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
    // Kept as a bare address: the same address from the next frame's get proves a hit.
    const auto* first = cache.get(a, 10, false, false, centre, 1, c.make()).texture.get();
    EXPECT_EQ(cache.get(a, 10, false, false, centre, 2, c.make()).texture.get(), first);
    EXPECT_EQ(c.made, 1);
    cache.get(b, 10, false, false, centre, 3, c.make());          // another picture
    cache.get(a, 11, false, false, centre, 3, c.make());          // another step
    cache.get(a, 10, true, false, centre, 3, c.make());           // flipped
    auto& low = cache.get(a, 10, false, false, {20, 0}, 3, c.make());  // turned about its foot
    // One for the first get, none for its repeat, then one each for b, step 11, the flip and the
    // foot pivot: 1 + 4 = 5.
    EXPECT_EQ(c.made, 5);
    // Step 10 is 20 degrees. The foot lies 10 below the centre, so its turned pivot is 10 * cos
    // 20°, about 9.4, lower; sharing one entry between the two pivots would draw one of them out
    // of place.
    EXPECT_NE(low.pivot.y, cache.get(a, 10, false, false, centre, 3, c.make()).pivot.y);
}

TEST(TurnedPictures, KeptWhileUsedAndLetGoOnceUnused) {
    TurnedPictures cache;
    Counting c;
    auto spinning = picture(32, 32), gone = picture(32, 32);
    uint64_t frame = 1;
    cache.get(gone, 0, false, false, {16, 16}, frame, c.make());
    // Frames 1 to 1999 go round the 180 steps eleven times and a bit. A step comes back after 180
    // frames, so at a trim a copy in use may have lain idle for up to 179; a shorter patience in
    // trim would raise `made`.
    for (; frame < 2000; ++frame) {
        // A spinning coin: every step of the turn, over and over.
        cache.get(spinning, int(frame % 180), false, false, {16, 16}, frame, c.make());
        if (frame % 60 == 0) cache.trim(frame);
    }
    EXPECT_EQ(c.made, 1 + 180);  // never made again while in use
    EXPECT_EQ(cache.size(), 180u);  // the one unused for long is let go
}

// A copy keeps only the rectangle of its visible pixels, counted so against the budget: put back
// where it stood, it is the whole turned picture, bit for bit; the whole one, asked for, is too.
TEST(TurnedPictures, KeepOnlyTheRectangleOfTheirVisiblePixels) {
    std::shared_ptr<const Pixels> square = picture(40, 40);
    auto clear = std::make_shared<Pixels>(*square);
    std::fill(clear->rgba.begin(), clear->rgba.end(), uint8_t(0));
    struct Case {
        std::shared_ptr<const Pixels> in;
        int bucket;
        Vec2 pivot;
    } cases[] = {{square, 22, {20, 20}}, {square, 0, {0, 0}}, {square, 61, {3, 37}},
                 {clear, 22, {20, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bucket);
        TurnedPictures cache;
        std::vector<std::shared_ptr<const Pixels>> made;
        // Keeps what the cache hands over to be made into textures, in order: made[0] is the
        // cropped copy, made[1] the whole picture asked for later.
        auto keep = [&](std::shared_ptr<const Pixels> px) {
            made.push_back(px);
            auto t = std::make_shared<PaintTexture>();
            t->w = px->width;
            t->h = px->height;
            return t;
        };
        Vec2 pivot;
        // A bucket is a step of two degrees, so 22 is 44 degrees and 61 is 122. This direct turn
        // is the reference for the cached copy.
        Pixels whole = turnPixels(*c.in, float(c.bucket) * 2.0f, false, false, c.pivot, pivot);
        const auto& t = cache.get(c.in, c.bucket, false, false, c.pivot, 1, keep);
        ASSERT_EQ(made.size(), 1u);
        // Stays valid when `made` grows: the vector moves its shared pointers, not the Pixels they
        // own.
        const Pixels& kept = *made[0];
        EXPECT_EQ(cache.bytes(), kept.rgba.size());
        EXPECT_EQ(t.texture->w, kept.width);
        EXPECT_EQ(t.width, whole.width);
        EXPECT_EQ(t.height, whole.height);
        EXPECT_EQ(t.pivot.x, pivot.x);
        EXPECT_EQ(t.pivot.y, pivot.y);
        EXPECT_EQ(uncrop(kept, t.left, t.top, t.width, t.height).rgba, whole.rgba);
        if (c.in == clear) {
            // With nothing visible the rectangle is still one pixel, never empty.
            EXPECT_EQ(kept.width * kept.height, 1);
        } else {
            // Holds for step 0 too: the turn adds a clear pixel on each side, so 40 × 40 becomes
            // 42 × 42, and 6400 bytes are kept out of 7056.
            EXPECT_LT(kept.rgba.size(), whole.rgba.size());  // the clear margins are gone
            // Walks n pixels from (x0, y0) and looks for an alpha above zero. An edge without one
            // could have been cut off, so all four must show something for the rectangle to be the
            // tightest.
            auto edgeShows = [&](int x0, int y0, int dx, int dy, int n) {
                for (int i = 0; i < n; ++i)
                    if (kept.rgba[(size_t(y0 + i * dy) * size_t(kept.width) + size_t(x0 + i * dx)) * 4 + 3])
                        return true;
                return false;
            };
            EXPECT_TRUE(edgeShows(0, 0, 1, 0, kept.width));                 // top row
            EXPECT_TRUE(edgeShows(0, kept.height - 1, 1, 0, kept.width));   // bottom row
            EXPECT_TRUE(edgeShows(0, 0, 0, 1, kept.height));                // left column
            EXPECT_TRUE(edgeShows(kept.width - 1, 0, 0, 1, kept.height));   // right column
        }
        // The same key with the last argument true makes one more texture, the uncropped one; the
        // cropped copy stays, and the budget counts both.
        const auto& w = cache.get(c.in, c.bucket, false, false, c.pivot, 2, keep, true);
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(w.whole->w, whole.width);
        EXPECT_EQ(made[1]->rgba, whole.rgba);
        EXPECT_EQ(cache.bytes(), kept.rgba.size() + whole.rgba.size());
    }
}

// The turn as the plain formula gives it, pixel by pixel: the fast one must give the same bits.
Pixels turnedPlainly(const Pixels& in, float degrees, bool flipX, bool flipY, Vec2 pivot,
                     Vec2& pivotOut) {
    float c = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
    float w = float(in.width), h = float(in.height);
    Pixels out;
    // The box around the turned rectangle, plus two pixels for the soft edge: 37 × 29 at 0 degrees
    // gives 39 × 31.
    out.width = int(std::ceil(std::fabs(w * c) + std::fabs(h * sn))) + 2;
    out.height = int(std::ceil(std::fabs(w * sn) + std::fabs(h * c))) + 2;
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    Vec2 cin{w * 0.5f, h * 0.5f}, cout{float(out.width) * 0.5f, float(out.height) * 0.5f};
    // The pivot is taken from the centre, mirrored, then turned, and set about the new centre. A
    // pivot at the centre therefore stays at the centre at any angle.
    Vec2 p = pivot - cin;
    if (flipX) p.x = -p.x;
    if (flipY) p.y = -p.y;
    pivotOut = cout + rotate(p, degrees);
    auto sample = [&](int x, int y, int k) -> float {
        if (x < 0 || y < 0 || x >= in.width || y >= in.height) return 0.0f;
        const uint8_t* q = &in.rgba[(size_t(y) * size_t(in.width) + size_t(x)) * 4];
        // Colour is weighted by alpha before blending, so the hidden colour of clear pixels can't
        // bleed into the edge; outside the picture all is clear.
        return k == 3 ? q[3] / 255.0f : q[k] / 255.0f * (q[3] / 255.0f);
    };
    for (int oy = 0; oy < out.height; ++oy)
        for (int ox = 0; ox < out.width; ++ox) {
            // Pixel centres, with y up while rows run down. For 37 × 29 at 0 degrees, output (0,
            // 0) samples (-1, -1), the clear margin, and output (1, 1) samples (0, 0).
            Vec2 o{float(ox) + 0.5f - cout.x, float(out.height - oy) - 0.5f - cout.y};
            // Undoes the forward way in reverse: first the turn, then the flips. Swapped, a
            // picture flipped on one axis would turn the wrong way.
            Vec2 q = rotate(o, -degrees);
            if (flipX) q.x = -q.x;
            if (flipY) q.y = -q.y;
            float sx = q.x + cin.x - 0.5f, sy = h - 1.0f - (q.y + cin.y - 0.5f);
            // Floor, not a cast: -0.5 must give -1 with a fraction of 0.5, where a cast would give
            // 0 and a negative fraction.
            int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            float fx = sx - float(x0), fy = sy - float(y0);
            float acc[4];
            for (int k = 0; k < 4; ++k)
                acc[k] = lerp(lerp(sample(x0, y0, k), sample(x0 + 1, y0, k), fx),
                              lerp(sample(x0, y0 + 1, k), sample(x0 + 1, y0 + 1, k), fx), fy);
            uint8_t* d = &out.rgba[(size_t(oy) * size_t(out.width) + size_t(ox)) * 4];
            // Takes the alpha weight out again. White half over a clear pixel blends to 0.5 in
            // colour and alpha, and comes out as 255 with alpha 128. Near zero alpha the colour
            // becomes 0 instead of a division by zero.
            float un = acc[3] > 1e-6f ? 1.0f / acc[3] : 0.0f;
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(std::lround(clamp01(acc[k] * un) * 255.0f));
            d[3] = uint8_t(std::lround(clamp01(acc[3]) * 255.0f));
        }
    return out;
}

TEST(TurnPicture, GivesTheSameBitsAsThePlainFormula) {
    // A coin-like picture: clear corners, a soft edge, solid and half-clear parts, any colour.
    std::mt19937 rng(11);
    Pixels coin;
    coin.width = 37, coin.height = 29;
    for (int y = 0; y < coin.height; ++y)
        for (int x = 0; x < coin.width; ++x) {
            float d = std::hypot(float(x) - 18.0f, float(y) - 14.0f);
            // Clear pixels get random colours as well, so a colour leaking from under zero alpha
            // would change the result. The fixed seed makes the same coin on each run.
            uint8_t a = d > 14 ? 0 : d > 12 ? uint8_t(rng() % 255) : (x + y) % 5 == 0 ? 128 : 255;
            coin.rgba.insert(coin.rgba.end(),
                             {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), a});
        }
    const struct {
        float degrees;
        bool flipX, flipY;
        Vec2 pivot;
    } cases[] = {{0, false, false, {18.5f, 14.5f}},   {2, false, false, {18.5f, 14.5f}},
                 {45, false, false, {0, 0}},          {90, true, false, {18.5f, 14.5f}},
                 {133, false, true, {3.25f, 20}},     {180, true, true, {18.5f, 14.5f}},
                 {271, false, false, {37, 29}},       {358, false, false, {18.5f, 0}},
                 {-30, true, false, {10, 10}},        {0.7f, false, false, {18.5f, 14.5f}}};
    for (const auto& c : cases) {
        Vec2 fastPivot, plainPivot;
        Pixels fast = turnPixels(coin, c.degrees, c.flipX, c.flipY, c.pivot, fastPivot);
        Pixels plain = turnedPlainly(coin, c.degrees, c.flipX, c.flipY, c.pivot, plainPivot);
        // Sizes come first and stop the test, since buffers of different widths can't be compared
        // pixel by pixel.
        ASSERT_EQ(fast.width, plain.width) << c.degrees;
        ASSERT_EQ(fast.height, plain.height) << c.degrees;
        // No tolerance here or for the pivots: even a reordered float operation in either version
        // may round differently and fail.
        EXPECT_EQ(fast.rgba, plain.rgba) << "turned by " << c.degrees;
        EXPECT_EQ(fastPivot.x, plainPivot.x);
        EXPECT_EQ(fastPivot.y, plainPivot.y);
    }
}

}  // namespace
}  // namespace vox
