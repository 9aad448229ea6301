// Software surface, software renderer, PNG out.
#include "engine/render/OffscreenCanvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteLibrary.h"

namespace vox {

namespace {

// Why the PNG just written at `path` is not safely there (empty when it is): flushed to the disk,
// and decoded again to the last row.
std::string checkWritten(const std::string& path) {
    // The descriptor is only there for fsync, so reading rights are enough. A file that cannot be
    // opened is reported with the system's own reason.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    const bool saved = ::fsync(fd) == 0;
    // Kept before close(), which may set errno itself and hide why the flush failed.
    const int err = errno;
    ::close(fd);
    if (!saved) return std::strerror(err);
    // Decoding the file is the test here and the picture is let go at once.
    SDL_Surface* back = IMG_Load(path.c_str());
    if (!back) return std::string("the file is cut short (") + IMG_GetError() + ")";
    SDL_FreeSurface(back);
    return {};
}

}  // namespace

OffscreenCanvas::OffscreenCanvas(SpriteLibrary& sprites, FontBook& fonts, bool likeAWindow)
    : OffscreenCanvas(sprites, fonts, 1, kCanvasWidth, kCanvasHeight, likeAWindow) {}

OffscreenCanvas::OffscreenCanvas(SpriteLibrary& sprites, FontBook& fonts, float k, int width,
                                 int height, bool likeAWindow) {
    // RGBA32 means the bytes r, g, b, a in that order in memory on any machine. pixel() and
    // pixels() read the surface's bytes on that understanding.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Returning here leaves painter_ null, which is what valid() reports. painter() dereferences
    // it, so callers check valid() first.
    if (!renderer_) {
        log::error(std::string("the headless renderer could not start: ") + SDL_GetError());
        return;
    }
    painter_ = std::make_unique<Painter>(renderer_, sprites, fonts, likeAWindow);
    if (k != 1 || width != kCanvasWidth || height != kCanvasHeight)
        painter_->setTarget(k, width, height);
    if (!likeAWindow) painter_->setCanvasSurface(surface_);
}

// Taken down in reverse order of making: the painter works on the renderer, and the renderer draws
// into the surface. Either pointer may be null after a failed start.
OffscreenCanvas::~OffscreenCanvas() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// SDL may queue draws, so the surface's bytes are up to date only after a flush. The surface stays
// owned by this object.
SDL_Surface* OffscreenCanvas::flushedSurface() const {
    if (renderer_) SDL_RenderFlush(renderer_);
    return surface_;
}

Rgba8 OffscreenCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    SDL_RenderFlush(renderer_);
    // Rows are stored from the top while y counts up from the bottom: on a surface 1080 high, y =
    // 0 reads row 1079.
    int row = surface_->h - 1 - y;
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) +
                       ptrdiff_t(row) * surface_->pitch + ptrdiff_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Pixels OffscreenCanvas::pixels() const {
    Pixels out;
    if (!surface_) return out;
    SDL_RenderFlush(renderer_);
    out.width = surface_->w;
    out.height = surface_->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    // Copied row by row because the surface's pitch may be more than width * 4, while the rows in
    // `out` follow each other without a gap.
    for (int row = 0; row < out.height; ++row)
        std::memcpy(
            &out.rgba[size_t(row) * size_t(out.width) * 4],
            static_cast<const uint8_t*>(surface_->pixels) + ptrdiff_t(row) * surface_->pitch,
            size_t(out.width) * 4);
    return out;
}

bool OffscreenCanvas::savePng(const std::string& path) const {
    if (!surface_) return false;
    SDL_RenderFlush(renderer_);
    std::string tmp = path + ".tmp";
    std::error_code ec;
    if (IMG_SavePNG(surface_, tmp.c_str()) != 0) {
        log::error("could not write the screenshot " + path + ": " + IMG_GetError());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // The encoder does not hear of every refused write (a full disk leaves it a short or empty
    // file and no error): the file counts once it is on the disk and reads back whole.
    if (std::string why = checkWritten(tmp); !why.empty()) {
        log::error("could not write the screenshot " + path + ": " + why);
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // The temporary name lies in the same directory, so this is a plain rename that replaces an
    // older picture in one step.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        log::error("could not write the screenshot " + path + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    log::info("Screenshot written to " + path);
    return true;
}

}  // namespace vox
