// Draws a procedural sprite on its own into a square PNG: how the build makes the game's icons
// at every size from content/sprites.json, and how an artist looks at one sprite up close.
#pragma once

#include <string>

#include "engine/core/Error.h"

namespace vox {

class SpriteLibrary;
struct Pixels;
struct SpriteDef;

struct SpriteExport {
    std::string sprite;
    int size = 0;  // pixels on a side
    std::string file;
};

// Reads "NAME:SIZE:FILE.png" (SIZE from 1 to 1024), or says why it is not that.
Result<SpriteExport> parseSpriteExport(const std::string& request);

// The sprite painted from its shapes at the resolution that fits its longer side to `size`,
// centred on a transparent `size` x `size` square.
Pixels fitSprite(const SpriteDef& def, int size);

// Paints the sprite from its shapes at the resolution that fits its longer side to `size`,
// centred on a transparent square, and writes it through a temporary file so a half-written
// picture never stands under the name. Fails when the sprite is unknown or the file cannot be
// written.
Status exportSprite(const SpriteLibrary& sprites, const SpriteExport& what);

}  // namespace vox
