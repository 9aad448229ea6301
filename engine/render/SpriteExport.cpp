// One sprite, fitted into a square, out as PNG.
#include "engine/render/SpriteExport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRaster.h"

namespace vox {

namespace {
// Caps the square that fitSprite allocates at 1024 * 1024 * 4 bytes, 4 MiB.
constexpr int kMaxExportSize = 1024;
}

Result<SpriteExport> parseSpriteExport(const std::string& request) {
    auto first = request.find(':');
    // Only the first two colons split the request, so the file part may hold more of them: in
    // "hero:64:C:/a.png" the file is "C:/a.png".
    auto second = first == std::string::npos ? first : request.find(':', first + 1);
    if (second == std::string::npos)
        return Error::because("expected NAME:SIZE:FILE.png, not '" + request + "'");
    SpriteExport out;
    out.sprite = request.substr(0, first);
    std::string size = request.substr(first + 1, second - first - 1);
    out.file = request.substr(second + 1);
    char* end = nullptr;
    long n = std::strtol(size.c_str(), &end, 10);
    // strtol stops at the first character it can't use, so *end catches "64px". A number too big
    // for a long comes back as LONG_MAX and fails the upper bound.
    if (out.sprite.empty() || out.file.empty() || size.empty() || *end != '\0' || n < 1 ||
        n > kMaxExportSize)
        return Error::because("expected NAME:SIZE:FILE.png with a size from 1 to " +
                              std::to_string(kMaxExportSize) + ", not '" + request + "'");
    out.size = int(n);
    return out;
}

Pixels fitSprite(const SpriteDef& def, int size) {
    SpriteDef fitted = def;
    // The longer side gets exactly `size` pixels: a 2 x 1 sprite at size 64 is painted at 32
    // pixels per unit, 64 x 32, and then sits 16 rows down in the square.
    fitted.pixelsPerUnit = float(size) / std::max(def.size.x, def.size.y);
    Pixels art = rasteriseSprite(fitted);

    Pixels square;
    square.width = square.height = size;
    square.rgba.assign(size_t(size) * size_t(size) * 4, 0);
    // Clipping to the square keeps the row copies inside both buffers even if the art comes out
    // larger than asked.
    const int w = std::min(art.width, size), h = std::min(art.height, size);
    const int left = (size - w) / 2, top = (size - h) / 2;
    for (int y = 0; y < h; ++y)
        std::memcpy(&square.rgba[(size_t(top + y) * size_t(size) + size_t(left)) * 4],
                    &art.rgba[size_t(y) * size_t(art.width) * 4], size_t(w) * 4);
    return square;
}

Status exportSprite(const SpriteLibrary& sprites, const SpriteExport& what) {
    const SpriteDef* def = sprites.find(what.sprite);
    if (!def)
        return Status::failed("there is no sprite '" + what.sprite + "' in content/sprites.json");
    Pixels square = fitSprite(*def, what.size);
    // The surface borrows square's pixels without copying them, so square must outlive it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(square.rgba.data(), square.width, square.height, 32,
                                           square.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Status::failed(SDL_GetError());
    const std::string tmp = what.file + ".tmp";
    std::string error;
    const bool written = IMG_SavePNG(surface, tmp.c_str()) == 0;
    // The message is fetched before any later call can replace it.
    if (!written) error = IMG_GetError();
    SDL_FreeSurface(surface);
    std::error_code ec;
    if (written) {
        std::filesystem::rename(tmp, what.file, ec);
        if (!ec) return {};
        error = ec.message();
    }
    // Reached when either the save or the rename failed; `error` already holds the reason, so
    // reusing ec here loses nothing.
    std::filesystem::remove(tmp, ec);
    return Status::failed("could not write " + what.file + ": " + error);
}

}  // namespace vox
