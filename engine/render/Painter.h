// Draws sprites, text, rectangles and circles on the canvas (pixels, y up) through one SDL
// renderer: the window's, or the software one of the headless renderer. Each painter keeps its
// own textures, made from the sprite library's pictures and the font book's glyphs. A frame's
// draws are kept and put on the renderer at its end (see FrameComposer): with the painter's
// shortcuts on (the default), only where the frame differs from the last one, opaque pictures
// without blending, and stretched pictures stretched once; off, every draw as it was asked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/PaintCommand.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace vox {

class FontBook;
class FramePolicy;
class PaintBackEnd;
class PaintLayer;
class PictureCaches;
class SpriteLibrary;
struct Pixels;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 36;  // pixels of the em box
    Color color = Color::white();
    bool bold = false;
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;  // wrap at the box's width (lines always break at '\n')
    // Shrink a text that would not fit its box (unwrapped text only) down to the size that
    // does, so a long name never runs over what stands beside it.
    bool fit = false;
    // A drop shadow under the text (none while its alpha is 0), offset in canvas pixels.
    Color shadow = Color::clear();
    Vec2 shadowOffset{3, -3};
};

// A label as drawn: the box it was given and where its letters went, for checks that text stays
// inside what holds it.
struct DrawnText {
    std::string text;
    Rect box;
    Rect drawn;
    float size = 0;  // the font size it was drawn at (after any fitting)
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

struct SpriteStyle {
    Color tint = Color::white();
    float rotation = 0;      // degrees, counter-clockwise, about the pivot
    Vec2 pivot{0.5f, 0.5f};  // fraction of the destination rectangle
    bool flipX = false, flipY = false;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;     // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
                            // radial: 0 bottom, 1 right, 2 top, 3 left
    bool clockwise = true;  // radial fills
    bool sliced = false;    // nine-slice when the sprite has a border
};

class Painter {
  public:
    // `window`: the renderer draws to a window (see FrameComposer).
    Painter(SDL_Renderer* renderer, SpriteLibrary& sprites, FontBook& fonts, bool window = false);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SpriteLibrary& sprites() { return sprites_; }
    FontBook& fonts() { return fonts_; }

    // Starts a frame: clears to `background` and lets go of text nobody drew for a while.
    void beginFrame(Color background);
    // Puts the frame's draws on the renderer (a window then shows it with presentWindow()).
    void endFrame();
    // A window's frame on its back buffer, ready for SDL_RenderPresent.
    void presentWindow();
    void fillRect(const Rect& r, Color c);
    // False when the sprite is unknown (nothing drawn).
    bool drawSprite(const std::string& name, const Rect& dst, const SpriteStyle& style);
    void drawCircle(Vec2 center, float radius, Color c);
    // Text placed in `box` by the style's alignment; `rotation` turns it about the box centre.
    void drawText(std::string_view utf8, const TextStyle& style, const Rect& box,
                  float rotation = 0);
    Vec2 measureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0);
    // While set, every text drawn is noted here (unrotated text only; nothing is kept otherwise).
    void setTextLog(std::vector<DrawnText>* log) { textLog_ = log; }
    // Draws every draw at `k` target pixels a canvas pixel onto a target of `w` × `h` (a
    // window's own size, so nothing is scaled afterwards): pictures are painted, stretched,
    // turned and text rendered at the size they are shown there. Calls stay in canvas pixels.
    // By default the target is the canvas itself (k = 1).
    void setTarget(float k, int w, int h);
    // Limits drawing to a canvas rectangle (nullptr: the whole canvas).
    void setClip(const Rect* r);
    // Draws that are not shown: the pictures `draws` asks for are made (text within the
    // frame's budget, the rest in the background as ever) and kept as if shown, so that what
    // may appear any moment (an advert) costs no long frame when it does. Call it between
    // beginFrame and endFrame, every frame it is to stay ready; it never holds a frame back.
    void prepare(const std::function<void(Painter&)>& draws);
    // Draws between beginLayer and endLayer are shown as one picture scaled by `scale` about
    // `pivot` (canvas pixels): a screen popping in. On the software renderer they are drawn at
    // their own size into a layer of their own (see PaintLayer), kept from frame to frame by
    // `key` while it is drawn every frame, and the layer is stretched; a renderer that scales
    // every piece as cheaply draws them scaled the same way. Layers do not nest.
    void beginLayer();
    void endLayer(uint64_t key, Vec2 pivot, float scale);
    // Layers drawn into since the painter was made (for tests).
    uint64_t layerDraws() const { return layerDraws_; }

    // The shortcuts (on by default). Off, every frame is drawn in full, draw for draw, the
    // plain way: the reference the shortcuts must match pixel for pixel.
    void setShortcuts(bool on);
    bool shortcuts() const;
    // The next frame is drawn in full (a window's target lost its pixels).
    void invalidate();
    // The surface a software renderer draws on (the headless canvas), for the tinted shortcut.
    void setCanvasSurface(SDL_Surface* surface);
    // Pictures painted at the size they are shown, and stretched copies, are then made on a
    // thread of their own, and a frame that needs one before it is there shows the plain
    // stretched picture (a window: no frame waits for a picture). Off (the headless canvas,
    // whose screenshots must not depend on a thread's pace), they are made when needed.
    void setPrepareInBackground(bool on);
    // Waits for the pictures being made in the background and puts them in place.
    void finishBackground();
    // How long a frame may spend making the pictures of new text (0: no limit, the default).
    // A frame that would spend more is held back, the window showing the last whole frame, and
    // the rest is made in the frames after (for half a second at most): a new scene's dozens of
    // labels never make one long frame.
    void setNewTextBudget(double ms);
    // Whether the last frame was held back for text still to be made, or for pictures being
    // painted in the background that much of it waited for.
    bool heldBack() const;

    size_t cachedTextCount() const;
    // Lets go of the text the last frame did not draw (made ahead for what the scene going away
    // might have shown), so that it does not add to the next scene's memory.
    void letGoUndrawnText();
    // Pictures kept stretched to the size they are shown (made and in place).
    size_t stretchedPictures() const;
    // Sprites' pictures at their own resolution held for draws (see PictureCaches::sprite).
    size_t spritePictures() const;
    // SDL textures made from pictures for draws SDL draws itself (turned, cut), still kept.
    size_t madeTextures() const;
    // The canvas areas the last frame drew; none when it was held back.
    const std::vector<PixelRect>& drawnAreas() const;
    // What the last frame drew (after endFrame; a window's includes its present).
    const PaintStats& stats() const;

  private:
    using TexturePtr = std::shared_ptr<PaintTexture>;
    void drawSliced(const TexturePtr& t, float borderPx, const Rect& dst, const SpriteStyle& s);
    void drawRadial(const TexturePtr& t, const Rect& dst, const SpriteStyle& s);
    void drawTurned(const TexturePtr& t, const PixelRect& src, const Rect& dst,
                    const SpriteStyle& s);
    // `t` mirrored (SDL's flip bits), kept with it, for a straight copy at `w` × `h` on the
    // software canvas; null where SDL must draw it.
    TexturePtr mirrored(const TexturePtr& t, int flip, float w, float h);
    bool drawTurnedCached(const std::shared_ptr<const Pixels>& picture, const Rect& dst,
                          const SpriteStyle& s);
    // A texture copied into a destination (SDL's y-down canvas pixels), stretched ahead where
    // the shortcuts allow.
    void copy(const TexturePtr& t, const PixelRect* src, float x, float y, float w, float h,
              Color tint);

    // A canvas rectangle in target pixels.
    Rect scaled(const Rect& r) const;

    SpriteLibrary& sprites_;
    FontBook& fonts_;
    std::vector<DrawnText>* textLog_ = nullptr;
    bool preparing_ = false;
    struct LayerSlot {
        uint64_t key = 0;
        uint64_t frame = 0;  // the last frame that drew it
        std::unique_ptr<PaintLayer> layer;
    };
    std::vector<LayerSlot> layers_;
    uint64_t frame_ = 0;
    size_t layerStart_ = 0;
    bool inLayer_ = false;
    uint64_t layerDraws_ = 0;
    float k_ = 1;  // target pixels a canvas pixel
    std::unique_ptr<PaintBackEnd> backEnd_;
    std::unique_ptr<PictureCaches> pictures_;
    std::unique_ptr<FramePolicy> policy_;
};

}  // namespace vox
