// The painter's back end: one SDL renderer (a window's, or the software one of the headless
// canvas), the textures made on it, and the frame's draws, kept as commands and put on the
// renderer at the frame's end by the frame composer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PaintCommand.h"

struct SDL_FPoint;
struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;

namespace vox {

class FrameComposer;
struct Pixels;
struct Rect;

class PaintBackEnd {
  public:
    using TexturePtr = std::shared_ptr<PaintTexture>;

    // `window`: the renderer draws to a window (see FrameComposer).
    PaintBackEnd(SDL_Renderer* renderer, bool window);
    ~PaintBackEnd();
    PaintBackEnd(const PaintBackEnd&) = delete;
    PaintBackEnd& operator=(const PaintBackEnd&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // SDL's software renderer (pictures keep their pixels at hand; see makeTexture).
    bool software() const { return software_; }
    void setShortcuts(bool on);
    bool shortcuts() const { return shortcuts_; }
    void invalidate();
    void setCanvasSurface(SDL_Surface* surface);

    // What a texture needs to know of its picture, worked out on any thread.
    struct PictureFacts {
        bool opaque = false;
        PixelRect solid;
        PixelRect moreSolid[PaintTexture::kMoreSolid];
        PixelRect visible;  // see PaintTexture::visible
    };
    static PictureFacts factsOf(const Pixels& px);
    TexturePtr makeTexture(std::shared_ptr<const Pixels> px);
    TexturePtr makeTexture(std::shared_ptr<const Pixels> px, PictureFacts facts);

    // Draws on `w` × `h` pixels holding the canvas at `k` pixels a canvas pixel (a window's own
    // size; the canvas itself by default). The draws handed over are in those pixels.
    void setTarget(float k, int w, int h);
    const PixelRect& area() const;

    // Rectangles and points of the target (y up) to SDL's pixels (y down).
    SDL_FRect toSdl(const Rect& r) const;
    SDL_FPoint toSdl(Vec2 p) const;

    // Starts a frame's draws with the whole canvas cleared to `background`.
    void beginFrame(Color background);
    // A new draw, under the clip in force; seal() it once it is filled in.
    PaintCommand& keep(PaintCommand::Op op);
    // A new draw of a picture (or a part of it, `src`) into x, y, w, h, tinted.
    PaintCommand& keepPicture(PaintCommand::Op op, const TexturePtr& t, const PixelRect* src, float x,
                              float y, float w, float h, Color tint);
    void seal(PaintCommand& c);
    // Limits drawing to a canvas rectangle (nullptr: the whole canvas).
    void setClip(const Rect* r);
    bool clipped() const { return clipped_; }
    const PixelRect& clip() const { return clip_; }

    void fill(const Rect& r, Color c);
    void copyEx(const TexturePtr& t, const PixelRect* src, float x, float y, float w, float h,
                Color tint, float angle, const Vec2* center, int flip);
    void geometry(const TexturePtr& t, const PaintVertex* v, int nv, const int* idx, int ni);

    // Puts the frame's draws on the renderer, or lets them go (a frame held back).
    void compose();
    void drop();
    // The draws kept so far this frame, and letting go of those kept after (a prepare).
    size_t kept() const { return frame_.commands.size(); }
    void dropAfter(size_t kept);
    // The draws kept after the first `kept`, moved into `out` (a layer's).
    void takeAfter(size_t kept, PaintFrame& out);
    // The draws kept after the first `kept`, scaled by `k` about `pivot` (SDL's pixels), as a
    // layer of them would show them (a renderer that draws every piece scaled as cheaply).
    void scaleAfter(size_t kept, Vec2 pivot, float k);
    // A window's frame on its back buffer, ready for SDL_RenderPresent.
    void present();

    // The canvas areas the last frame drew; none when it was dropped.
    const std::vector<PixelRect>& drawnAreas() const;
    const PaintStats& stats() const { return stats_; }
    // This frame's figures so far, for what draws besides the composer (a layer).
    PaintStats& frameStats() { return stats_; }
    // SDL textures made for draws SDL draws itself, still kept.
    size_t madeTextures() const;

  private:
    SDL_Renderer* renderer_;
    std::unique_ptr<FrameComposer> composer_;
    PaintFrame frame_;
    PaintStats stats_;
    bool clipped_ = false;
    PixelRect clip_;
    bool software_ = false;
    bool shortcuts_ = true;
    bool composed_ = false;  // the last frame was drawn (not dropped)
    float height_;           // the canvas's height in target pixels
};

// A colour channel as SDL's byte.
uint8_t colorByte(float v);

}  // namespace vox
