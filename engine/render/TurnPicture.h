// Turning a picture once, for a sprite drawn turned: the software renderer would turn it again
// every frame, so turned pictures are kept (in steps of two degrees) and copied straight.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/SpriteLibrary.h"

namespace vox {

// `in` turned by `degrees` (counter-clockwise) and flipped, sampled bilinearly. `pivot` is a
// point of the source (pixels from the bottom left); `pivotOut` is where it lands in the result.
Pixels turnPixels(const Pixels& in, float degrees, bool flipX, bool flipY, Vec2 pivot,
                  Vec2& pivotOut);
// The same into `out`, whose memory is used again (a cache turning picture after picture).
void turnPixels(const Pixels& in, float degrees, bool flipX, bool flipY, Vec2 pivot,
                Vec2& pivotOut, Pixels& out);

// The smallest rectangle of `in` that holds every pixel that is not clear (all four bytes zero),
// cut out; `left` and `top` are where it stood in `in`. A picture clear all over keeps one pixel.
Pixels cropToVisible(const Pixels& in, int& left, int& top);

// `in` put back at `left`, `top` of a clear picture `width` × `height`: what cropToVisible cut.
Pixels uncrop(const Pixels& in, int left, int top, int width, int height);

// `in` mirrored left to right and/or top to bottom, pixel for pixel.
Pixels mirrorPixels(const Pixels& in, bool flipX, bool flipY);

}  // namespace vox
