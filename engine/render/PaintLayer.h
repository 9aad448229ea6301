// A layer: draws that are shown together at another scale (a screen popping in) are drawn once,
// at their own size, into a picture of their own, and the picture is what is scaled, one
// stretched copy a frame instead of every piece at a new size. The pieces are drawn as they are
// at rest (straight copies, stretched copies made once), into a software surface kept from frame
// to frame and drawn again only where its draws changed, as the canvas is (see FrameComposer).
//
// The surface starts transparent and SDL's blending keeps its colours multiplied by their alpha;
// the picture shown is stretched from it to the size it is shown at, and its colours divided
// back, so that it is copied straight and blends over the canvas as its draws would (to within a
// level of rounding at translucent edges).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/render/PaintCommand.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace vox {

class FrameComposer;
struct Pixels;

class PaintLayer {
  public:
    using TexturePtr = std::shared_ptr<PaintTexture>;

    // A layer of `bounds` (target pixels, y down), shown through `canvasRenderer`.
    PaintLayer(SDL_Renderer* canvasRenderer, const PixelRect& bounds);
    ~PaintLayer();
    PaintLayer(const PaintLayer&) = delete;
    PaintLayer& operator=(const PaintLayer&) = delete;

    bool valid() const { return composer_ != nullptr; }
    const PixelRect& bounds() const { return bounds_; }

    // Draws `frame` (draws in target pixels, all inside `bounds`) into the layer, only where it
    // differs from the last one with `retained` (the painter's shortcuts), in full without.
    // `frame` is left empty. False when the layer cannot be drawn.
    bool draw(PaintFrame& frame, bool retained, PaintStats& stats);
    // The layer as it now stands, stretched to `w` × `h`, to be copied straight; null when it
    // cannot be made.
    TexturePtr shown(int w, int h);

  private:
    SDL_Texture* textureFor(PaintTexture& t);

    SDL_Renderer* canvasRenderer_;
    PixelRect bounds_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameComposer> composer_;
    PixelRect solid_;  // of the layer as it stands
    std::shared_ptr<Pixels> shownPixels_;  // what shown() stretches into
    bool retained_ = false;
    // SDL's textures of the pictures that SDL draws itself into the layer, made on the layer's
    // renderer (a texture serves only the renderer it was made on), by picture id.
    std::unordered_map<uint64_t, SDL_Texture*> textures_;
};

}  // namespace vox
