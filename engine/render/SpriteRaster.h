// Paints a procedural sprite into pixels: each shape's signed distance gives an anti-aliased
// edge, so circles and rounded corners come out smooth at any pixels-per-unit.
#pragma once

#include "engine/render/SpriteDef.h"
#include "engine/render/SpriteLibrary.h"

namespace vox {

// Painted a band of `bandRows` rows at a time (0: a band of about a megabyte of working colours);
// the pixels are the same whatever the band.
Pixels rasteriseSprite(const SpriteDef& def, int bandRows = 0);

// Signed distance from local point p to the shape's edge (negative inside), in local units.
float shapeDistance(const SpriteShape& shape, Vec2 p);

}  // namespace vox
