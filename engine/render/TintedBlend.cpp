// SDL's tinted blend, the quick way.
#include "engine/render/TintedBlend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <random>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vox {

namespace {

// floor(x / 255) for every x up to 255 × 255.
inline uint32_t div255(uint32_t x) {
    // Exact because of the + 1: 254 gives 255 >> 8 = 0, 255 gives 256 >> 8 = 1, and the largest,
    // 65025, gives 65280 >> 8 = 255.
    return (x + 1 + (x >> 8)) >> 8;
}

// SDL's steps for one pixel, every channel alike: tint, premultiply, blend. A tint or an alpha of
// 255 changes nothing in them (x × 255 / 255 is x), so one path serves every case.
inline uint32_t blendPixel(uint32_t sp, uint32_t dp, bool argb, uint32_t mr, uint32_t mg,
                           uint32_t mb, uint32_t ma) {
    // The picture's alpha and the tint's become one: 128 × 128 = 16384, and a 255th of it is 64.
    uint32_t sa = div255((sp >> 24) * ma);
    // Only a shortcut: with sa at 0 the steps below would give dp back unchanged.
    if (sa == 0) return dp;
    uint32_t sr = argb ? (sp >> 16) & 255 : sp & 255, sg = (sp >> 8) & 255,
             sb = argb ? sp & 255 : (sp >> 16) & 255;
    // Two floor divisions, in this order; a single one would round differently. A channel of 5
    // with tint 100 and alpha 200 goes 500 / 255 = 1, then 200 / 255 = 0, while 5 × 100 × 200 /
    // 65025 would be 1.
    sr = div255(div255(sr * mr) * sa), sg = div255(div255(sg * mg) * sa),
    sb = div255(div255(sb * mb) * sa);
    const uint32_t keep = 255 - sa;
    // Packed in the canvas's order, red in the low byte. No channel carries into its neighbour:
    // the source's part is at most sa and the canvas's at most 255 - sa. For example 200 at alpha
    // 128 over 100 gives 100 + 49 = 149.
    return (sa + div255(keep * (dp >> 24))) << 24 | (sb + div255(keep * ((dp >> 16) & 255))) << 16 |
           (sg + div255(keep * ((dp >> 8) & 255))) << 8 | (sr + div255(keep * (dp & 255)));
}

#if defined(__SSE2__)
// floor(x / 255) in every 16-bit lane, x up to 255 × 255.
inline __m128i div255x8(__m128i x) {
    // The sum peaks at 65025 + 1 + 254 = 65280, which still fits 16 bits. The shifts must be the
    // logical ones, as lanes above 32767 have their top bit set.
    __m128i t = _mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8));
    return _mm_srli_epi16(t, 8);
}

// Two pixels in 16-bit lanes, the source's channels already in the canvas's order.
inline __m128i blendTwo(__m128i s, __m128i d, __m128i mod) {
    // mullo keeps the low 16 bits of each product, which is all of it: 255 × 255 is 65025. `mod`
    // holds the tint as r, g, b, a from the lowest lane, once for each pixel.
    s = div255x8(_mm_mullo_epi16(s, mod));
    // Spreads each pixel's tinted alpha, its lane 3, over all four of its lanes.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)),
                                    _MM_SHUFFLE(3, 3, 3, 3));
    // Premultiply the colour (the alpha lane is multiplied by itself: put it back).
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i pre = div255x8(_mm_mullo_epi16(s, a));
    pre = _mm_or_si128(_mm_andnot_si128(alphaLanes, pre), _mm_and_si128(alphaLanes, s));
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // A plain add will do, since the two parts together are at most 255 in each lane.
    return _mm_add_epi16(pre, div255x8(_mm_mullo_epi16(keep, d)));
}
#endif

// Without blending SDL only tints: the tinted source replaces the canvas.
inline uint32_t copyPixel(uint32_t sp, bool argb, uint32_t mr, uint32_t mg, uint32_t mb,
                          uint32_t ma) {
    uint32_t sr = argb ? (sp >> 16) & 255 : sp & 255, sg = (sp >> 8) & 255,
             sb = argb ? sp & 255 : (sp >> 16) & 255;
    // The colour is not multiplied by the alpha here, and a clear pixel is written like the
    // others.
    return div255((sp >> 24) * ma) << 24 | div255(sb * mb) << 16 | div255(sg * mg) << 8 |
           div255(sr * mr);
}

// Rows of any length: `i` runs on from the four-pixel loop into the last one, so with n = 10
// pixels 0 to 7 go four at a time and 8 and 9 singly. Without SSE2 the last loop does them all.
// Both must give the same bytes for a pixel, or the result would depend on its place in the row.
void copyRow(uint32_t* d, const uint32_t* s, int n, bool argb, uint32_t mr, uint32_t mg,
             uint32_t mb, uint32_t ma) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // _mm_set_epi16 takes the highest lane first, so red ends up in lane 0, matching the canvas's
    // byte order once a pixel is widened.
    const __m128i mod = _mm_set_epi16(short(ma), short(mb), short(mg), short(mr), short(ma),
                                      short(mb), short(mg), short(mr));
    for (; i + 4 <= n; i += 4) {
        // Unaligned loads and stores, since a clipped row may start at any pixel.
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (argb) {
            // Swaps red and blue and leaves alpha and green in place: 0x80112233 gives 0x00330011
            // here, then 0x80332211 once joined with 0x80002200.
            __m128i rb = _mm_and_si128(sp, _mm_set1_epi32(0x00ff00ff));
            rb = _mm_or_si128(_mm_srli_epi32(rb, 16), _mm_slli_epi32(rb, 16));
            sp = _mm_or_si128(_mm_and_si128(sp, _mm_set1_epi32(int(0xff00ff00u))),
                              _mm_and_si128(rb, _mm_set1_epi32(0x00ff00ff)));
        }
        // Interleaving with zero widens bytes to 16-bit lanes: the first two pixels in `lo`, the
        // last two in `hi`.
        __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), mod));
        __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), mod));
        // Packs back in the same order, `lo` first; the lanes are within 0 to 255, so the
        // saturation alters nothing.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) d[i] = copyPixel(s[i], argb, mr, mg, mb, ma);
}

void blendRow(uint32_t* d, const uint32_t* s, int n, bool argb, uint32_t mr, uint32_t mg,
              uint32_t mb, uint32_t ma) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_set_epi16(short(ma), short(mb), short(mg), short(mr), short(ma),
                                      short(mb), short(mg), short(mr));
    for (; i + 4 <= n; i += 4) {
        // The test below looks at the alpha before the tint. Groups with only some clear pixels,
        // or made clear by the tint, take the full arithmetic, which leaves the canvas as it was
        // under a final alpha of 0.
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Four clear pixels leave the canvas as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xffff) continue;
        if (argb) {  // B G R A in memory: swap the first and third bytes
            __m128i rb = _mm_and_si128(sp, _mm_set1_epi32(0x00ff00ff));
            rb = _mm_or_si128(_mm_srli_epi32(rb, 16), _mm_slli_epi32(rb, 16));
            sp = _mm_or_si128(_mm_and_si128(sp, _mm_set1_epi32(int(0xff00ff00u))),
                              _mm_and_si128(rb, _mm_set1_epi32(0x00ff00ff)));
        }
        // The canvas needs no swap: handles() accepts only a canvas with red in its low byte.
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = blendTwo(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), mod);
        __m128i hi = blendTwo(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), mod);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) d[i] = blendPixel(s[i], d[i], argb, mr, mg, mb, ma);
}

// SDL's untinted blend of one pixel: each channel weighted by the alpha (the alpha channel by
// 255) and the canvas's by 255 - alpha, each shifted down by 8; clear skipped, solid copied.
inline uint32_t straightPixel(uint32_t sp, uint32_t dp) {
    const uint32_t a = sp >> 24;
    // Both shortcuts change the result, not just the speed: shifting by 8 divides by 256, so 100
    // weighted by 255 comes out as 99. Without them a clear pixel would darken the canvas and a
    // solid one would lose a step.
    if (a == 0) return dp;
    if (a == 255) return sp;
    const uint32_t keep = 255 - a;
    uint32_t out = 0;
    // Only the top byte is special, so the order of the three colours does not matter as long as
    // picture and canvas share it.
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = (sp >> shift) & 255, d = (dp >> shift) & 255;
        // At alpha 128, 200 over 100 gives 100 + 49 = 149, and the alpha itself over a canvas
        // alpha of 255 gives 127 + 126 = 253. Each part is shifted down by itself; adding first
        // would round differently.
        uint32_t v = ((s * (shift == 24 ? 255 : a)) >> 8) + ((d * keep) >> 8);
        out |= std::min(v, 255u) << shift;
    }
    return out;
}

void straightRow(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    // In the alpha lanes an OR with 255 turns whatever alpha is there into 255; the zeros leave
    // the colour lanes' weight alone.
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i all255 = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i a = _mm_and_si128(sp, alphaMask);
        // One mask for each pixel, all ones where it is clear (or solid), used both for skipping
        // whole groups and for picking single pixels below.
        __m128i clear = _mm_cmpeq_epi32(a, zero);
        __m128i solid = _mm_cmpeq_epi32(a, alphaMask);
        int clearBits = _mm_movemask_epi8(clear), solidBits = _mm_movemask_epi8(solid);
        if (clearBits == 0xffff) continue;  // four clear pixels leave the canvas as it is
        // Four solid pixels are stored without reading the canvas.
        if (solidBits == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
            continue;
        }
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        auto two = [&](__m128i s16, __m128i d16) {
            __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)),
                                             _MM_SHUFFLE(3, 3, 3, 3));
            __m128i sw = _mm_or_si128(al, alphaLanes);  // the alpha channel is weighted by 255
            // For values of 0 to 255 flipping the low eight bits is the same as subtracting from
            // 255: 128 becomes 127.
            __m128i dw = _mm_xor_si128(al, all255);     // 255 - alpha
            // The two weights add up to 255 for the colours, and for the alpha the sum stays as
            // low, so no lane passes 254 and nothing needs clamping.
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sw), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(d16, dw), 8));
        };
        __m128i mixed =
            _mm_packus_epi16(two(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                             two(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
        // In a mixed group the solid and clear pixels also went through the weights, which leave
        // them a step off, so they are put back from the source and the canvas, as straightPixel()
        // does.
        mixed = _mm_or_si128(_mm_andnot_si128(solid, mixed), _mm_and_si128(solid, sp));
        mixed = _mm_or_si128(_mm_andnot_si128(clear, mixed), _mm_and_si128(clear, dp));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), mixed);
    }
#endif
    for (; i < n; ++i) d[i] = straightPixel(s[i], d[i]);
}

// SDL and straight() blend the same random pictures onto the same random canvases, in both
// channel orders; true when every byte agrees.
bool checkStraightAgainstSdl() {
    constexpr int kSize = 37;  // not a multiple of four: the last pixels of a row one by one
    // A fixed seed, so each run compares the same pixels.
    std::mt19937 rng(7);
    bool same = true;
    // RGBA32 names a byte order: on a little-endian machine it is the ABGR8888 that
    // handlesStraight() asks for.
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, format);
        SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, format);
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, format);
        same = same && canvas && mine && src;
        if (same) {
            auto* px = static_cast<uint32_t*>(src->pixels);
            for (int i = 0; i < kSize * kSize; ++i) {
                uint32_t v = rng();
                // Runs of clear and of solid pixels, and every alpha between.
                px[i] = (i / 8) % 3 == 0 ? v & 0xffffffu : (i / 8) % 3 == 1 ? v | 0xff000000u : v;
            }
            auto* c = static_cast<uint32_t*>(canvas->pixels);
            for (int i = 0; i < kSize * kSize; ++i) c[i] = rng();
            // Both canvases start out equal over the full pitch, so the comparison below can take
            // whole rows, any padding included.
            std::memcpy(mine->pixels, canvas->pixels, size_t(canvas->pitch) * kSize);
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
            SDL_Rect from{0, 0, kSize, kSize}, to{0, 0, kSize, kSize};
            SDL_BlitSurface(src, &from, canvas, &to);
            // Goes through the public entry, so the walk over the rows is checked along with the
            // arithmetic.
            TintedBlend::straight(mine, PixelRect{0, 0, kSize, kSize}, src, 0, 0, 0, 0, kSize,
                                  kSize);
            same = std::memcmp(mine->pixels, canvas->pixels, size_t(canvas->pitch) * kSize) == 0;
        }
        // Any of the three may be null when creating it failed, and the others still have to be
        // freed.
        for (SDL_Surface* s : {canvas, mine, src})
            if (s) SDL_FreeSurface(s);
        if (!same) break;
    }
    return same;
}

// SDL and this blend the same random pictures with a few tints; true when every byte agrees.
bool checkAgainstSdl() {
    constexpr int kSize = 48;
    std::mt19937 rng(5);
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    // Draws straight into the pixels of `canvas`, which must therefore outlive it.
    SDL_Renderer* renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    bool same = renderer && mine;
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
        if (!same) break;
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, format);
        // A texture drawn by the renderer, not a surface blit, because the renderer's tinted copy
        // is what blend() has to match.
        SDL_Texture* t =
            src ? SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, kSize, kSize)
                : nullptr;
        if (!t) {
            same = false;
            if (src) SDL_FreeSurface(src);
            break;
        }
        auto* px = static_cast<uint32_t*>(src->pixels);
        // The first test wins: pixel 77 is divisible by both 7 and 11 and is solid. The rest get a
        // random alpha.
        for (int i = 0; i < kSize * kSize; ++i)
            px[i] = i % 7 == 0 ? rng() | 0xff000000u : i % 11 == 0 ? rng() & 0xffffffu : rng();
        SDL_UpdateTexture(t, nullptr, src->pixels, src->pitch);
        // A colour tint, an alpha tint, both together, and an alpha of 1, under which only solid
        // pixels keep any alpha (254 × 1 / 255 is 0). None is all 255: an untinted picture goes
        // through the other blitter, which checkStraightAgainstSdl() covers.
        const uint8_t tints[][4] = {
            {200, 100, 50, 255}, {255, 255, 255, 180}, {38, 50, 56, 128}, {0, 0, 0, 1}};
        for (bool blending : {true, false})
            for (const auto& m : tints) {
                auto* c = static_cast<uint32_t*>(canvas->pixels);
                // A fresh canvas for each tint and mode, so one case does not build on the last.
                for (int i = 0; i < kSize * kSize; ++i) c[i] = rng();
                std::memcpy(mine->pixels, canvas->pixels, size_t(canvas->pitch) * kSize);
                SDL_SetTextureBlendMode(t, blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(t, m[0], m[1], m[2]);
                SDL_SetTextureAlphaMod(t, m[3]);
                SDL_RenderCopy(renderer, t, nullptr, nullptr);
                // SDL may queue draws; without the flush the canvas could be compared before the
                // copy has reached it.
                SDL_RenderFlush(renderer);
                TintedBlend::blend(mine, PixelRect{0, 0, kSize, kSize}, src, 0, 0, 0, 0, kSize,
                                   kSize, m[0], m[1], m[2], m[3], blending);
                same = same && std::memcmp(mine->pixels, canvas->pixels,
                                           size_t(canvas->pitch) * kSize) == 0;
            }
        SDL_DestroyTexture(t);
        SDL_FreeSurface(src);
    }
    // The texture went before its renderer, and the renderer goes before the canvas it draws on.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (canvas) SDL_FreeSurface(canvas);
    if (mine) SDL_FreeSurface(mine);
    return same;
}

// Calls row(d, s) for each row of `at` on the canvas, `s` the matching row of the picture from
// (sx, sy).
template <class Row>
void eachRow(SDL_Surface* dst, const PixelRect& at, const SDL_Surface* src, int sx, int sy,
             Row row) {
    // Does no clipping of its own: `at` must lie inside the canvas and the matching rectangle
    // inside the picture.
    for (int y = 0; y < at.h; ++y) {
        // The pitch counts bytes and may include padding, so rows are stepped in bytes and only
        // then is the column added in pixels. The cast widens the product before it is multiplied.
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) +
                                              ptrdiff_t(at.y + y) * dst->pitch) +
                  at.x;
        auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                    ptrdiff_t(sy + y) * src->pitch) +
                  sx;
        row(d, s);
    }
}

}  // namespace

bool TintedBlend::matchesSdl() {
    // A property of the SDL the game runs with, the same for every engine of the run.
    static std::once_flag once;
    static bool same = false;
    // Threads that ask at the same time wait here until the check is done. The check calls
    // blend(), so blend() must not call matchesSdl(): it would wait on its own flag.
    std::call_once(once, [] { same = checkAgainstSdl(); });
    return same;
}

bool TintedBlend::straightMatchesSdl() {
    static std::once_flag once;
    static bool same = false;
    // As in matchesSdl(), straight() runs inside this call and must not ask for the answer itself.
    std::call_once(once, [] { same = checkStraightAgainstSdl(); });
    return same;
}

// A picture with SDL_RLEACCEL is refused because its pixels may be held run-length encoded, and
// eachRow() reads them as plain rows.
bool TintedBlend::handlesStraight(const SDL_Surface* src, const SDL_Surface* dst) {
    // The two orders straightMatchesSdl() checks, the picture's the same as the canvas's.
    return src && dst && src->format->format == dst->format->format &&
           (dst->format->format == SDL_PIXELFORMAT_ABGR8888 ||
            dst->format->format == SDL_PIXELFORMAT_ARGB8888) &&
           !(src->flags & SDL_RLEACCEL);
}

bool TintedBlend::straight(SDL_Surface* dst, const PixelRect& clip, const SDL_Surface* src,
                           int srcX, int srcY, int dstX, int dstY, int w, int h) {
    // Looks at the whole rectangle before clipping, so it is refused even when the clip would have
    // hidden the part outside. blend() tests only the part left to draw.
    if (srcX < 0 || srcY < 0 || srcX + w > src->w || srcY + h > src->h) return false;
    PixelRect at = PixelRect{dstX, dstY, w, h}.intersect(clip).intersect({0, 0, dst->w, dst->h});
    // Nothing visible counts as drawn, so the caller has nothing left to do.
    if (at.empty()) return true;
    // What the clip cuts off at the left and top is skipped in the picture too: drawn at dstX = -5
    // from srcX = 10, the first visible column is 0 and reads from 15.
    int sx = srcX + (at.x - dstX), sy = srcY + (at.y - dstY);
    eachRow(dst, at, src, sx, sy, [&](uint32_t* d, const uint32_t* s) { straightRow(d, s, at.w); });
    return true;
}

// The canvas has to be ABGR8888, the one order blendPixel() and copyPixel() write; the picture may
// have either order, as its red and blue are swapped on reading.
bool TintedBlend::handles(const SDL_Surface* src, const SDL_Surface* dst) {
    return src && dst && dst->format->format == SDL_PIXELFORMAT_ABGR8888 &&
           (src->format->format == SDL_PIXELFORMAT_ABGR8888 ||
            src->format->format == SDL_PIXELFORMAT_ARGB8888);
}

void TintedBlend::blend(SDL_Surface* dst, const PixelRect& clip, const SDL_Surface* src, int srcX,
                        int srcY, int dstX, int dstY, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                        uint8_t a, bool blending) {
    PixelRect at = PixelRect{dstX, dstY, w, h}.intersect(clip).intersect({0, 0, dst->w, dst->h});
    if (at.empty()) return;
    int sx = srcX + (at.x - dstX), sy = srcY + (at.y - dstY);
    // Draws nothing, and tells the caller nothing, when the visible part reaches outside the
    // picture.
    if (sx < 0 || sy < 0 || sx + at.w > src->w || sy + at.h > src->h) return;
    // Any format other than ARGB8888 is read as ABGR8888, so handles() has to have accepted the
    // pair first.
    const bool argb = src->format->format == SDL_PIXELFORMAT_ARGB8888;
    // The mode is chosen once for each row, which keeps the test out of the pixel loops.
    eachRow(dst, at, src, sx, sy, [&](uint32_t* d, const uint32_t* s) {
        if (blending)
            blendRow(d, s, at.w, argb, r, g, b, a);
        else
            copyRow(d, s, at.w, argb, r, g, b, a);
    });
}

}  // namespace vox
