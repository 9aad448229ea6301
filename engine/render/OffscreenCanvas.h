// The headless renderer: the canvas drawn into a 1920 × 1080 software surface with SDL's
// software renderer. It draws exactly what a window shows, without a display, and is what
// screenshots are taken from, so a shot looks the same with or without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace vox {

class FontBook;
class Painter;
class SpriteLibrary;
struct Pixels;

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

class OffscreenCanvas {
  public:
    // `likeAWindow`: its painter draws as a window's does (the kept canvas in a target texture,
    // copied onto the surface by Painter::presentWindow), so tests can see a window's pixels.
    OffscreenCanvas(SpriteLibrary& sprites, FontBook& fonts, bool likeAWindow = false);
    // A surface of `width` × `height` holding the canvas at `k` pixels a canvas pixel (see
    // Painter::setTarget): a window's canvas drawn at the window's own size.
    OffscreenCanvas(SpriteLibrary& sprites, FontBook& fonts, float k, int width, int height,
                    bool likeAWindow = false);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool valid() const { return painter_ != nullptr; }
    // The surface drawn on (RGBA32), with every draw asked so far on it.
    SDL_Surface* flushedSurface() const;
    Painter& painter() { return *painter_; }
    // A pixel of the last drawing, its surface's coordinates (y up from the bottom row).
    Rgba8 pixel(int x, int y) const;
    // The whole last drawing, rows from the top.
    Pixels pixels() const;
    // Writes the last drawing as PNG, through a temporary file so a half-written picture never
    // stands under the name. False (and a log line) when it cannot be written.
    bool savePng(const std::string& path) const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

}  // namespace vox
