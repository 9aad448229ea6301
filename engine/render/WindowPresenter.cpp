// Scaling the changed areas of the canvas into the window's surface.
#include "engine/render/WindowPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Canvas.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vox {

namespace {

// a + (b - a) · f / 256 on the four bytes of two pixels at once.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f) {
    // `f` runs from 0 to 256, both ends included, so 256 gives exactly `b`. The weights add up to
    // 256 and a byte's sum is at most 255 × 256 = 65280, which fits its 16-bit lane without
    // spilling into the next. Bytes 10 and 20 with f = 64 give (1920 + 1280) >> 8 = 12, the
    // fraction dropped.
    uint32_t g = 256 - f;
    uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    // Green and alpha are shifted down before the multiply, so their products land back in the
    // high bytes and need only the mask.
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// RGBA32 (bytes R, G, B, A) to the window's format: the same bytes, or red and blue swapped.
inline uint32_t swapRedBlue(uint32_t v) {
    // 0xFF112233 becomes 0xFF332211: alpha and green stay, the outer two colour bytes change
    // places.
    return (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
}

// A row of them, four pixels at a time.
void swapRedBlueRow(uint32_t* to, const uint32_t* from, int n) {
    // Shared by both loops: a row of 10 takes two steps of four, then the plain loop does the last
    // 2. Without SSE2 the plain loop does the whole row.
    int i = 0;
#if defined(__SSE2__)
    const __m128i ag = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= n; i += 4) {
        // The unaligned load is needed because a changed area can start at any column.
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        __m128i r = _mm_or_si128(_mm_and_si128(v, ag),
                                 _mm_or_si128(_mm_slli_epi32(_mm_and_si128(v, low), 16),
                                              _mm_and_si128(_mm_srli_epi32(v, 16), low)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), r);
    }
#endif
    for (; i < n; ++i) to[i] = swapRedBlue(from[i]);
}

}  // namespace

WindowPresenter::WindowPresenter(WindowSurface window) : window_(std::move(window)) {}
WindowPresenter::~WindowPresenter() = default;

WindowPresenter::Fit WindowPresenter::fitIn(int w, int h) {
    Fit f;
    // The smaller ratio makes the whole canvas fit. A 1600 × 1200 window gives min(0.833, 1.111),
    // so the picture is 1600 × 900 with y = 150, leaving equal bands above and below.
    f.k = std::min(float(w) / kCanvasWidth, float(h) / kCanvasHeight);
    f.w = std::max(1, int(std::lround(kCanvasWidth * f.k)));
    f.h = std::max(1, int(std::lround(kCanvasHeight * f.k)));
    f.x = (w - f.w) / 2;
    f.y = (h - f.h) / 2;
    return f;
}

bool WindowPresenter::fit(Fit& out) const {
    // Calling an empty std::function throws, so a window without the callback is treated as one
    // without a surface.
    SDL_Surface* s = window_.surface ? window_.surface() : nullptr;
    if (!s) return false;
    out = fitIn(s->w, s->h);
    return true;
}

void WindowPresenter::copyStraight(SDL_Surface* canvas, SDL_Surface* out, const Fit& fit,
                                   const PixelRect& area) {
    // The canvas has red in the lowest byte; a window with red at bit 16 needs the swap. The area
    // must already be clipped, for nothing below checks bounds.
    const bool swap = out->format->Rshift == 16 && out->format->Bshift == 0;
    for (int j = 0; j < area.h; ++j) {
        // Rows are stepped in bytes by `pitch`, which may be more than width × 4, and only then
        // read as pixels.
        const auto* from = reinterpret_cast<const uint32_t*>(
                               static_cast<const uint8_t*>(canvas->pixels) +
                               ptrdiff_t(area.y + j) * canvas->pitch) +
                           area.x;
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                               ptrdiff_t(fit.y + area.y + j) * out->pitch) +
                   fit.x + area.x;
        if (!swap) {
            std::memcpy(to, from, size_t(area.w) * 4);
            continue;
        }
        swapRedBlueRow(to, from, area.w);
    }
}

void WindowPresenter::scale(SDL_Surface* canvas, SDL_Surface* out, const Fit& fit,
                            const SDL_Rect& dst) {
    const bool swap = out->format->Rshift == 16 && out->format->Bshift == 0;
    const auto* src = static_cast<const uint8_t*>(canvas->pixels);
    auto* to = static_cast<uint8_t*>(out->pixels);
    // Window pixels to canvas pixels, the inverse of the fit's scale.
    const float inv = 1.0f / fit.k;
    // Each window column's source column and weight, as the whole canvas scaled would take them.
    x0_.resize(size_t(dst.w));
    fx_.resize(size_t(dst.w));
    for (int i = 0; i < dst.w; ++i) {
        // Pixel centres are matched, counted from the fit's corner and not from `dst`, so a piece
        // samples just as the whole would. At k = 0.5 the first column gives 0.5 × 2 - 0.5 = 0.5:
        // column 0 with weight 128, an even mix of columns 0 and 1.
        float sx = (float(dst.x + i - fit.x) + 0.5f) * inv - 0.5f;
        sx = std::clamp(sx, 0.0f, float(kCanvasWidth - 1));
        // Stops one short of the last column so that x0 + 1 stays in the row. At sx = 1919, x0 is
        // 1918 and the weight 256, which picks column 1919 alone.
        int x0 = std::min(int(sx), kCanvasWidth - 2);
        x0_[size_t(i)] = x0;
        fx_[size_t(i)] = uint32_t(std::lround((sx - float(x0)) * 256));
    }
    for (int j = 0; j < dst.h; ++j) {
        float sy = (float(dst.y + j - fit.y) + 0.5f) * inv - 0.5f;
        sy = std::clamp(sy, 0.0f, float(kCanvasHeight - 1));
        // The same stop for rows, so that `r1` never points below the canvas.
        int y0 = std::min(int(sy), kCanvasHeight - 2);
        uint32_t fy = uint32_t(std::lround((sy - float(y0)) * 256));
        const auto* r0 = reinterpret_cast<const uint32_t*>(src + ptrdiff_t(y0) * canvas->pitch);
        const auto* r1 = reinterpret_cast<const uint32_t*>(src + ptrdiff_t(y0 + 1) * canvas->pitch);
        auto* o = reinterpret_cast<uint32_t*>(to + ptrdiff_t(dst.y + j) * out->pitch) + dst.x;
        for (int i = 0; i < dst.w; ++i) {
            int x0 = x0_[size_t(i)];
            uint32_t fx = fx_[size_t(i)];
            // Across both rows first, then down between them. The swap comes last, and the mixing
            // works on the canvas's own byte order.
            uint32_t v = mix(mix(r0[x0], r0[x0 + 1], fx), mix(r1[x0], r1[x0 + 1], fx), fy);
            o[i] = swap ? swapRedBlue(v) : v;
        }
    }
}

// Picks one of three ways by the window's format and the canvas's size: SDL's own blit, a straight
// copy or scale(). Each one records the rectangles it wrote in `rects_`, which are then shown
// together and counted.
int64_t WindowPresenter::present(SDL_Surface* canvas, const std::vector<PixelRect>& areas,
                                 bool whole) {
    SDL_Surface* out = window_.surface ? window_.surface() : nullptr;
    if (!out || !canvas) return 0;
    // A new or resized surface holds nothing of the earlier frames, so the changed areas alone
    // would leave the rest of it wrong. The old pointer is only compared, never followed.
    if (out != last_ || out->w != lastW_ || out->h != lastH_) whole = true;
    last_ = out;
    lastW_ = out->w;
    lastH_ = out->h;
    // The two layouts the pixel loops can write: four bytes with green at bit 8, and red and blue
    // at bits 0 and 16 either way round.
    const bool direct = out->format->BytesPerPixel == 4 && out->format->Gshift == 8 &&
                        ((out->format->Rshift == 0 && out->format->Bshift == 16) ||
                         (out->format->Rshift == 16 && out->format->Bshift == 0));
    Fit fit = fitIn(out->w, out->h);
    const bool atSize = canvas->w == fit.w && canvas->h == fit.h;
    // scale() reads the canvas with fixed 1920 × 1080 limits, so another size may pass only when
    // it is copied straight. Clearing `last_` makes the next call's comparison fail, which forces
    // `whole`.
    if (!atSize && (canvas->w != kCanvasWidth || canvas->h != kCanvasHeight)) {
        last_ = nullptr;  // drawn for another size of the window: the next frame is shown whole
        return 0;
    }
    rects_.clear();
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    if (!direct) {
        // Another window format: SDL converts and scales the whole canvas.
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
        SDL_Rect to{fit.x, fit.y, fit.w, fit.h};
        // SDL blits must not be given a locked surface, so the lock ends here on this path and
        // after the drawing on the other.
        if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
        if (atSize)
            SDL_BlitSurface(canvas, nullptr, out, &to);
        else
            SDL_BlitScaled(canvas, nullptr, out, &to);
        rects_.push_back({0, 0, out->w, out->h});
    } else {
        if (whole) {
            // The bands, where the canvas leaves any.
            if (!atSize || fit.w != out->w || fit.h != out->h)
                SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
            rects_.push_back({0, 0, out->w, out->h});
            if (atSize)
                copyStraight(canvas, out, fit, {0, 0, fit.w, fit.h});
            else
                scale(canvas, out, fit, {fit.x, fit.y, fit.w, fit.h});
        } else if (atSize) {
            for (const PixelRect& a : areas) {
                // At this size canvas and window pixels match one to one, so an area needs only
                // clipping and then the fit's offset.
                PixelRect r = a.intersect({0, 0, fit.w, fit.h});
                if (r.empty()) continue;
                copyStraight(canvas, out, fit, r);
                rects_.push_back({fit.x + r.x, fit.y + r.y, r.w, r.h});
            }
        } else {
            // At k = 0.5 an area from column 100 to a right edge of 120 becomes floor(49.5) = 49
            // to ceil(60.5) = 61. Rounding outward keeps window pixels that blend a changed column
            // with an unchanged one.
            for (const PixelRect& a : areas) {
                // The window pixels whose samples reach into the area (a pixel beyond each edge).
                int x0 = fit.x + int(std::floor(float(a.x - 1) * fit.k));
                int y0 = fit.y + int(std::floor(float(a.y - 1) * fit.k));
                int x1 = fit.x + int(std::ceil(float(a.right() + 1) * fit.k));
                int y1 = fit.y + int(std::ceil(float(a.bottom() + 1) * fit.k));
                // The extra pixel may reach past the canvas's rectangle; clipping keeps the bands
                // untouched.
                x0 = std::max(x0, fit.x), y0 = std::max(y0, fit.y);
                x1 = std::min(x1, fit.x + fit.w), y1 = std::min(y1, fit.y + fit.h);
                if (x1 <= x0 || y1 <= y0) continue;
                SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
                scale(canvas, out, fit, r);
                rects_.push_back(r);
            }
        }
        if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    }
    int64_t pixels = 0;
    // Grown areas can overlap, and the shared pixels then count once for each. Widening before the
    // multiply keeps the product in 64 bits.
    for (const SDL_Rect& r : rects_) pixels += int64_t(r.w) * r.h;
    // When no area survived the clipping, the display is not called and the result is 0. The
    // pointer is into `rects_`, which the next present() refills.
    if (!rects_.empty() && window_.show) window_.show(rects_.data(), int(rects_.size()));
    return pixels;
}

}  // namespace vox
