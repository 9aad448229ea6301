// Puts a frame's kept draws on the SDL renderer. Plainly, every draw in order, as it was asked;
// or retained: the canvas keeps the last frame (the software surface, or a target texture for a
// window), the new frame is compared with it draw for draw, and only the areas where they differ
// are drawn again, each from the topmost draw that hides everything under it. A frame where
// nothing moved draws nothing; a label that changes draws its own few pixels. A window frame
// that changed almost everywhere (a scrolling course) is drawn straight onto the window instead,
// which spares the copy of the kept canvas.
#pragma once

#include <functional>
#include <vector>

#include "engine/render/PaintCommand.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace vox {

class FrameComposer {
  public:
    // `software`: SDL's software renderer (clipping changes what a stretched copy shows, and
    // the surface keeps its pixels between frames); `window`: it draws to a window, whose back
    // buffer does not keep them, so a retained canvas lives in a target texture.
    FrameComposer(SDL_Renderer* renderer, bool software, bool window);
    ~FrameComposer();
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    void setRetained(bool on);
    // The pixels drawn on, from the top left (the canvas, unless the painter draws scaled to a
    // window's size); the next frame is drawn in full.
    void setArea(int w, int h);
    const PixelRect& area() const { return area_; }
    // The surface a software renderer draws on: tinted pictures are then blended straight onto
    // it, with SDL's own arithmetic (see TintedBlend), while the frame is retained.
    void setSurface(SDL_Surface* surface) { surface_ = surface; }
    bool retained() const { return retained_; }
    // Where SDL's texture of a picture comes from, for the draws SDL draws itself (by default
    // the picture's own, made on the painter's renderer; a layer's renderer makes its own).
    void setTextures(std::function<SDL_Texture*(PaintTexture&)> f) { textures_ = std::move(f); }
    // The next frame is drawn in full (the target's pixels were lost, or the painter changed).
    void invalidate() { valid_ = targetValid_ = false; }

    // Works out what a kept draw can touch and what it hides; call once it is filled in.
    void seal(PaintCommand& c, const PaintFrame& frame) const;
    // Draws `frame` and keeps it as the last frame (`frame` is left empty). Adds what it drew
    // to `stats`.
    void compose(PaintFrame& frame, PaintStats& stats);
    // The canvas areas the last compose() drew (the whole canvas when it drew every draw).
    const std::vector<PixelRect>& drawnAreas() const { return drawn_; }
    // A window's frame: the kept canvas copied to the back buffer, letterboxed.
    void present(PaintStats& stats);

    // Areas of the canvas where `now` differs from `last`, as drawing areas (for tests).
    std::vector<PixelRect> damage(const PaintFrame& now, const PaintFrame& last) const;

    // SDL textures made from pictures' pixels and kept (see madeTextures_).
    size_t madeTextures() const;

  private:
    // Draws `frame`'s draws from `first` on that touch `area`, each where no later one hides it.
    void drawArea(const PaintFrame& frame, const PixelRect& area, PaintStats& stats,
                  uint32_t first = 0);
    // A frame that is the last one with draws put on top of it (a screen shown over the menu):
    // where the last frame's draws are unchanged, only the new ones are drawn, over the pixels
    // kept. False (nothing drawn) when the frame is not one.
    bool composeOverlay(const PaintFrame& frame, PaintStats& stats);
    void send(const PaintFrame& frame, const PaintCommand& c, const PixelRect* area,
              PaintStats& stats);
    bool bindTarget();
    void finishDrawing(PaintFrame& frame);
    bool blendFill(const PaintCommand& c, const PixelRect& clip);
    bool blendTinted(const PaintCommand& c, const PixelRect& clip);
    bool blitStraight(const PaintCommand& c, const PixelRect* clip);
    void releaseUnusedTextures();

    SDL_Renderer* renderer_;
    bool software_;
    bool window_;
    bool retained_ = false;
    bool valid_ = false;
    PixelRect area_ = PixelRect::canvas();
    SDL_Texture* target_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool targetFailed_ = false;
    bool targetValid_ = false;  // the target holds the last frame's pixels
    bool direct_ = false;       // the last frame went straight onto the window
    PaintFrame last_;
    std::function<SDL_Texture*(PaintTexture&)> textures_;
    // Textures SDL made from a picture's pixels for draws it draws itself (turned, cut, stretched
    // at a size not kept): let go when no frame has drawn them for a while.
    std::vector<std::weak_ptr<PaintTexture>> madeTextures_;
    uint64_t frames_ = 0;
    // Scratch, kept to spare allocations every frame.
    std::vector<uint32_t> touching_;
    struct Hider {
        uint32_t index;   // the draw
        PixelRect cover;  // a part of the area it replaces outright
    };
    std::vector<Hider> hiders_;
    std::vector<PixelRect> pieces_, cut_;
    std::vector<PixelRect> drawn_;
};

}  // namespace vox
