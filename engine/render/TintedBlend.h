// Tinted pictures on the headless canvas. SDL's software renderer blends a picture with a colour
// or alpha tint through its general blitter, a handful of divisions by 255 for every pixel: the
// dearest draws of a frame (tinted panels, coloured text). This blends with the very same
// arithmetic (tint, premultiply, blend, each a floor division by 255), the divisions done as a
// multiply and a shift and the fully clear and fully solid pixels the short way, so the canvas
// gets the same bytes several times faster. It is used only where a check against SDL itself,
// made once per run, found them the same.
//
// A picture copied without a tint, blended by its own alpha, goes through another blitter of SDL's
// (one pixel at a time, each channel weighted by the alpha and shifted down by 8, clear pixels
// skipped and solid ones copied). straight() does the same four pixels at a time.
#pragma once

#include <cstdint>

#include "engine/render/PaintCommand.h"

struct SDL_Surface;

namespace vox {

class TintedBlend {
  public:
    // Whether the blend matches the SDL in use, bit for bit (checked on the first call).
    static bool matchesSdl();
    // Whether `src` can be blended onto `dst` here (32-bit pictures SDL's renderer uses).
    static bool handles(const SDL_Surface* src, const SDL_Surface* dst);
    // Blends `src` (its pixels from `srcX`, `srcY`) onto `dst` with its top left at `dstX`,
    // `dstY`, tinted by r, g, b and alpha a, only inside `clip`; without `blending`, the tinted
    // pixels replace the canvas's (SDL's blend mode NONE).
    static void blend(SDL_Surface* dst, const PixelRect& clip, const SDL_Surface* src, int srcX,
                      int srcY, int dstX, int dstY, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                      uint8_t a, bool blending = true);

    // Whether straight() matches SDL's blit of an untinted picture with its alpha, bit for bit
    // (checked on the first call).
    static bool straightMatchesSdl();
    // Whether `src` can be blended onto `dst` by straight(): 32-bit, the same channel order,
    // alpha in the top byte.
    static bool handlesStraight(const SDL_Surface* src, const SDL_Surface* dst);
    // Blends `src` (its pixels from `srcX`, `srcY`) onto `dst` at `dstX`, `dstY`, by its alpha,
    // only inside `clip`, as SDL_BlitSurface does with the blend mode BLEND and no tint. False,
    // drawing nothing, when the rectangle reaches outside `src`.
    static bool straight(SDL_Surface* dst, const PixelRect& clip, const SDL_Surface* src,
                         int srcX, int srcY, int dstX, int dstY, int w, int h);
};

}  // namespace vox
