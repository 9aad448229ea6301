// Translucent fills on the headless canvas (a screen's dim over the whole menu). SDL's software
// renderer blends a fill into a canvas of our channel order through its general path, reading
// and writing every pixel through the pixel format, several times slower than a blit. This fills
// with the very same arithmetic (the colour weighted by the alpha, the canvas by 255 - alpha,
// each a floor division by 255), by tables of the 256 values, and is used only where a check
// against SDL itself, made once per run, found the same bytes.
#pragma once

#include <cstdint>

#include "engine/render/PaintCommand.h"

struct SDL_Surface;

namespace vox {

class FillBlend {
  public:
    // Whether fill() matches the SDL in use, bit for bit (checked on the first call).
    static bool matchesSdl();
    // Whether `dst` can be filled here (32-bit, red in the low byte, alpha in the top).
    static bool handles(const SDL_Surface* dst);
    // Blends r, g, b at alpha a over `rect` of `dst`, as SDL_RenderFillRect does with the blend
    // mode BLEND, only inside `clip`.
    static void fill(SDL_Surface* dst, const PixelRect& rect, const PixelRect& clip, uint8_t r,
                     uint8_t g, uint8_t b, uint8_t a);
};

}  // namespace vox
