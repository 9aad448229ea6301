// The canvas's own blends give SDL's pixels bit for bit: an untinted picture blended by its
// alpha, and a tinted one, in both channel orders, at any place, under any clip.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/render/TintedBlend.h"

namespace vox {
namespace {

struct Surface {
    SDL_Surface* s;
    Surface(int w, int h, Uint32 format) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(s); }
    uint32_t* px() { return static_cast<uint32_t*>(s->pixels); }
    bool sameAs(const Surface& o) const {
        return std::memcmp(s->pixels, o.s->pixels, size_t(s->pitch) * size_t(s->h)) == 0;
    }
};

// A picture whose pixels take `alpha` (or a random alpha, with runs of clear and solid ones,
// when it is negative) in random colours.
void fillPicture(Surface& p, int alpha, std::mt19937& rng) {
    const int n = p.s->w * p.s->h;
    for (int i = 0; i < n; ++i) {
        uint32_t v = rng() & 0xffffffu;
        uint32_t a = alpha >= 0 ? uint32_t(alpha)
                     : (i / 5) % 4 == 0 ? 0u
                     : (i / 5) % 4 == 1 ? 255u
                                        : rng() & 255u;
        p.px()[i] = v | a << 24;
    }
}

TEST(CanvasBlend, GivesSdlsPixelsForEveryAlphaTintPlaceAndClip) {
    ASSERT_TRUE(TintedBlend::straightMatchesSdl());  // else the canvas blends through SDL
    const struct {
        int alpha;           // of every pixel; -1: mixed
        uint8_t r, g, b, a;  // the tint (all 255: none)
        SDL_Rect clip;       // {0, 0, 0, 0}: none
        int x, y;            // where the picture lands
        int srcX, srcY;      // the part of it drawn starts here
    } cases[] = {
        {-1, 255, 255, 255, 255, {0, 0, 0, 0}, 3, 5, 0, 0},
        {0, 255, 255, 255, 255, {0, 0, 0, 0}, 0, 0, 0, 0},
        {1, 255, 255, 255, 255, {0, 0, 0, 0}, 1, 0, 0, 0},
        {127, 255, 255, 255, 255, {0, 0, 0, 0}, 0, 2, 0, 0},
        {128, 255, 255, 255, 255, {0, 0, 0, 0}, 7, 1, 2, 3},
        {254, 255, 255, 255, 255, {0, 0, 0, 0}, 2, 2, 0, 0},
        {255, 255, 255, 255, 255, {0, 0, 0, 0}, 0, 0, 1, 0},
        {-1, 255, 255, 255, 255, {5, 4, 13, 9}, 3, 1, 0, 0},     // clip inside it
        {-1, 255, 255, 255, 255, {0, 0, 40, 40}, -6, -3, 0, 0},  // off the canvas's corner
        {-1, 255, 255, 255, 255, {30, 20, 20, 20}, 25, 18, 0, 0},
        {-1, 200, 100, 50, 255, {0, 0, 0, 0}, 3, 5, 0, 0},  // tinted
        {-1, 255, 255, 255, 140, {6, 2, 9, 30}, 1, 1, 0, 0},
        {128, 38, 50, 56, 128, {0, 0, 0, 0}, 4, 0, 1, 1},
    };
    std::mt19937 rng(3);
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
        int index = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE("case " + std::to_string(index++) + " in " + SDL_GetPixelFormatName(format));
            Surface picture(27, 19, format), sdl(40, 32, format), ours(40, 32, format);
            fillPicture(picture, c.alpha, rng);
            for (int i = 0; i < 40 * 32; ++i) sdl.px()[i] = rng();
            std::memcpy(ours.s->pixels, sdl.s->pixels, size_t(sdl.s->pitch) * 32);
            const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
            const bool clipped = c.clip.w > 0;
            const int w = 27 - c.srcX, h = 19 - c.srcY;

            SDL_SetSurfaceBlendMode(picture.s, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(picture.s, c.r, c.g, c.b);
            SDL_SetSurfaceAlphaMod(picture.s, c.a);
            SDL_SetClipRect(sdl.s, clipped ? &c.clip : nullptr);
            SDL_Rect from{c.srcX, c.srcY, w, h}, to{c.x, c.y, w, h};
            SDL_BlitSurface(picture.s, &from, sdl.s, &to);

            PixelRect clip = clipped ? PixelRect{c.clip.x, c.clip.y, c.clip.w, c.clip.h}
                                     : PixelRect{0, 0, 40, 32};
            if (tinted) {
                if (!TintedBlend::handles(picture.s, ours.s)) continue;  // SDL's own there
                TintedBlend::blend(ours.s, clip, picture.s, c.srcX, c.srcY, c.x, c.y, w, h, c.r,
                                   c.g, c.b, c.a);
            } else {
                ASSERT_TRUE(TintedBlend::handlesStraight(picture.s, ours.s));
                ASSERT_TRUE(TintedBlend::straight(ours.s, clip, picture.s, c.srcX, c.srcY, c.x,
                                                  c.y, w, h));
            }
            EXPECT_TRUE(ours.sameAs(sdl));
        }
    }
}

TEST(CanvasBlend, RefusesAPartOutsideThePicture) {
    Surface picture(8, 8, SDL_PIXELFORMAT_RGBA32), canvas(16, 16, SDL_PIXELFORMAT_RGBA32);
    EXPECT_FALSE(TintedBlend::straight(canvas.s, {0, 0, 16, 16}, picture.s, 2, 0, 0, 0, 8, 8));
    EXPECT_FALSE(TintedBlend::straight(canvas.s, {0, 0, 16, 16}, picture.s, -1, 0, 0, 0, 4, 4));
    // Pictures in the other channel order than the canvas's are SDL's to blend.
    Surface other(8, 8, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(TintedBlend::handlesStraight(other.s, canvas.s));
}

}  // namespace
}  // namespace vox
