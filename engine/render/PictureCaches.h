// The painter's pictures, made once and kept while they are drawn: the sprites' textures, the
// circle, sprites painted at the size they are shown, stretched and turned copies, and text.
// Pictures painted at their size and stretched copies may be made on a thread of their own
// (see Painter::setPrepareInBackground).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/PaintBackEnd.h"
#include "engine/render/TurnedPictures.h"

namespace vox {

class BackgroundJobs;
class FontBook;
class SpriteLibrary;
class StretchCache;
class TextPictures;
struct Rect;
struct TextStyle;

class PictureCaches {
  public:
    using TexturePtr = PaintBackEnd::TexturePtr;

    PictureCaches(PaintBackEnd& backEnd, SpriteLibrary& sprites, FontBook& fonts);
    ~PictureCaches();
    PictureCaches(const PictureCaches&) = delete;
    PictureCaches& operator=(const PictureCaches&) = delete;

    // A frame starts: pictures made meanwhile take their place, unused ones are let go.
    void beginFrame();
    uint64_t frame() const { return frameNumber_; }
    // Pixels of this frame's draws that wait for a picture being made.
    int64_t pendingPixels() const { return pendingPixels_; }

    // The sprite's texture (null when the sprite is unknown, or while its picture, let go after
    // a while unused, is rasterised again in the background: then `coming` is set).
    // With `remake` false, one let go is not made again (a copy painted at the draw's size is on
    // its way): the draw is left out, its frame held back.
    const TexturePtr& sprite(const std::string& name, bool* coming = nullptr, bool remake = true);
    const TexturePtr& circle();

    struct Sized {
        TexturePtr texture;  // null while it is being painted in the background
        std::shared_ptr<Pixels> pixels;
        std::string key;
        std::string sprite;
        uint64_t lastUsed = 0;  // the frame that last drew it
    };
    // The sprite painted at the size of `dst` (null when it is not kept so, or not made yet).
    // `pending`: set when it is being painted.
    const Sized* sized(const std::string& name, const Rect& dst, bool* pending = nullptr);
    // `picture` turned by `bucket` steps of two degrees about `pivotPx` (`whole`: with its
    // whole copy, not only its visible rectangle).
    const TurnedPictures::Turned& turned(const std::shared_ptr<const Pixels>& picture, int bucket,
                                         bool flipX, bool flipY, Vec2 pivotPx, bool whole);
    // `t` (its `src` part, or all of it) stretched to `w` × `h` (see StretchCache); `seen`: the
    // canvas pixels it covers, counted as waiting while it is being stretched.
    TexturePtr stretched(const TexturePtr& t, const PixelRect* src, int w, int h, int64_t seen);
    // The picture of a text (see TextPictures::get).
    TexturePtr text(std::string_view utf8, const TextStyle& style, int wrap, bool mayRefuse);
    bool textRefused() const;
    // Whether a draw of this frame was left out for a sprite's picture being rasterised again.
    bool pictureMissing() const { return pictureMissing_; }
    // What this frame waits for (pixels pending, text refused, a picture missing), to be put
    // back after a prepare.
    struct Waiting {
        int64_t pendingPixels = 0;
        bool textRefused = false;
        bool pictureMissing = false;
    };
    Waiting waiting() const { return {pendingPixels_, textRefused(), pictureMissing_}; }
    void setWaiting(const Waiting& w);

    void setPrepareInBackground(bool on);
    // Waits for the pictures being made in the background and puts them in place.
    void finishBackground();
    // Stops the background thread (before the back end goes).
    void stopBackground();
    void setNewTextBudget(double ms);
    size_t cachedTextCount() const;
    void letGoUndrawnText();
    size_t stretchedPictures() const;
    size_t spritePictures() const;

  private:
    // Lets go of sprites painted at a size no frame has drawn for a while (a screen closed, the
    // sizes an opening animation passed through).
    void trimSized();
    // Lets go of sprites' pictures at their own resolution that no draw has needed for a while
    // (their draws are served by copies painted at their size, or they are not shown).
    void trimSprites();
    // The bytes of pixels the caches hold now.
    size_t heldBytes() const;
    // After the caches let go of a lot (a scene or a screen left), hands the freed pages back to
    // the system: the allocator keeps them otherwise.
    void giveBackIfMuchWentAway();

    PaintBackEnd& backEnd_;
    SpriteLibrary& sprites_;
    std::unique_ptr<StretchCache> stretch_;
    struct SpriteTexture {
        TexturePtr texture;     // null while it is being rasterised again
        uint64_t lastUsed = 0;  // the frame that last asked for it
        bool released = false;  // let go after a while unused (see trimSprites)
        bool coming = false;    // being rasterised again in the background
    };
    std::map<std::string, SpriteTexture, std::less<>> spriteTextures_;
    // Pictures made ahead and not asked for yet: the frame a trim first found each.
    std::unordered_map<std::string, uint64_t> unasked_;
    std::unique_ptr<TextPictures> text_;
    std::unique_ptr<TurnedPictures> turned_;
    std::unordered_map<std::string, Sized> sized_;
    std::unordered_map<std::string, int> sizesOf_;
    TexturePtr circle_;
    uint64_t frameNumber_ = 0;
    int64_t pendingPixels_ = 0;
    bool pictureMissing_ = false;
    size_t heldPeak_ = 0;  // the most heldBytes() was at a trim since pages were handed back
    size_t letGo_ = 0;     // bytes of pictures made ahead let go since then
    std::unique_ptr<BackgroundJobs> background_;  // last: its thread stops first
};

}  // namespace vox
