// Blending a colour over a rectangle of the canvas.
#include "engine/render/FillBlend.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <random>

namespace vox {

namespace {

// Rounds down: 200 × 128 / 255 gives 100. Both factors must stay within 255 for the result to fit
// a byte.
uint8_t mulDiv255(unsigned x, unsigned y) {
    return uint8_t(x * y / 255);
}

bool checkAgainstSdl() {
    constexpr int kSize = 40;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    // A failed creation makes this false, so the loop stops before touching a null surface or
    // renderer.
    bool same = renderer && mine && FillBlend::handles(canvas);
    std::mt19937 rng(20270101);
    const uint8_t colours[][4] = {{13, 27, 42, 242}, {255, 255, 255, 128}, {200, 30, 90, 1},
                                  {0, 0, 0, 254}, {90, 160, 250, 77}};
    for (const auto& k : colours) {
        if (!same) break;
        auto* c = static_cast<uint32_t*>(canvas->pixels);
        for (int i = 0; i < kSize * kSize; ++i) c[i] = rng();
        std::memcpy(mine->pixels, canvas->pixels, size_t(canvas->pitch) * kSize);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, k[0], k[1], k[2], k[3]);
        // The fractions are deliberate: SDL's software renderer cuts this to whole pixels, the 3,
        // 2, 30, 33 passed to fill() below.
        SDL_FRect f{3.5f, 2.25f, 30.75f, 33.5f};
        SDL_RenderFillRectF(renderer, &f);
        // SDL queues draws, so without the flush the comparison could read pixels not yet filled.
        SDL_RenderFlush(renderer);
        FillBlend::fill(mine, PixelRect{3, 2, 30, 33}, PixelRect{0, 0, kSize, kSize}, k[0], k[1],
                        k[2], k[3]);
        // Compares the whole surface, so a pixel changed outside the rectangle fails the check
        // too.
        same = std::memcmp(mine->pixels, canvas->pixels, size_t(canvas->pitch) * kSize) == 0;
    }
    // The renderer draws into canvas, so it goes first.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (canvas) SDL_FreeSurface(canvas);
    if (mine) SDL_FreeSurface(mine);
    return same;
}

}  // namespace

bool FillBlend::matchesSdl() {
    static std::once_flag once;
    static bool same = false;
    // Threads arriving during the first check wait for its result; later calls just read it.
    std::call_once(once, [] { same = checkAgainstSdl(); });
    return same;
}

bool FillBlend::handles(const SDL_Surface* dst) {
    return dst && dst->format->format == SDL_PIXELFORMAT_ABGR8888;
}

void FillBlend::fill(SDL_Surface* dst, const PixelRect& rect, const PixelRect& clip, uint8_t r,
                     uint8_t g, uint8_t b, uint8_t a) {
    // Cutting to the surface as well as the clip keeps the row pointers below inside the pixel
    // buffer.
    const PixelRect at = rect.intersect(clip).intersect({0, 0, dst->w, dst->h});
    if (at.empty()) return;
    // SDL weights the colour by the alpha first, then each channel (alpha too) as
    // canvas × (255 - a) / 255 + colour.
    const unsigned keep = 255u - a;
    const uint8_t add[4] = {mulDiv255(r, a), mulDiv255(g, a), mulDiv255(b, a), a};
    uint8_t table[4][256];
    // The sum cannot overflow, as the parts are at most 255 - a and a. With r = 200 and a = 128, a
    // canvas value of 50 becomes 24 + 100 = 124.
    for (int k = 0; k < 4; ++k)
        for (unsigned v = 0; v < 256; ++v) table[k][v] = uint8_t(mulDiv255(keep, v) + add[k]);
    for (int y = at.y; y < at.bottom(); ++y) {
        // Rows are stepped by pitch, which may be larger than width × 4.
        uint8_t* p = static_cast<uint8_t*>(dst->pixels) + ptrdiff_t(y) * dst->pitch + at.x * 4;
        for (int x = 0; x < at.w; ++x, p += 4) {
            p[0] = table[0][p[0]];
            p[1] = table[1][p[1]];
            p[2] = table[2][p[2]];
            p[3] = table[3][p[3]];
        }
    }
}

}  // namespace vox
