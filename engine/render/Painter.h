// Draws sprites, text, rectangles and circles on the canvas (pixels, y up) through one SDL
// renderer: the window's, or the software one of the headless renderer. Each painter keeps its
// own textures, made from the sprite library's pictures and the font book's glyphs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Canvas.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace vox {

class FontBook;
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
    Painter(SDL_Renderer* renderer, SpriteLibrary& sprites, FontBook& fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SpriteLibrary& sprites() { return sprites_; }
    FontBook& fonts() { return fonts_; }

    // Starts a frame: clears to `background` and lets go of text nobody drew for a while.
    void beginFrame(Color background);
    void fillRect(const Rect& r, Color c);
    // False when the sprite is unknown (nothing drawn).
    bool drawSprite(const std::string& name, const Rect& dst, const SpriteStyle& style);
    void drawCircle(Vec2 center, float radius, Color c);
    // Text placed in `box` by the style's alignment; `rotation` turns it about the box centre.
    void drawText(std::string_view utf8, const TextStyle& style, const Rect& box,
                  float rotation = 0);
    Vec2 measureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0);
    // Limits drawing to a canvas rectangle (nullptr: the whole canvas).
    void setClip(const Rect* r);

    size_t cachedTextCount() const { return text_.size(); }

  private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* spriteTexture(const std::string& name, int& w, int& h);
    SDL_Texture* circleTexture();
    const TextEntry* textTexture(std::string_view utf8, const TextStyle& style, int wrap);
    void drawSliced(SDL_Texture* t, int tw, int th, float borderPx, const Rect& dst,
                    const SpriteStyle& s);
    void drawRadial(SDL_Texture* t, const Rect& dst, const SpriteStyle& s);
    void drawTurned(SDL_Texture* t, int tw, int th, const SDL_Rect& src, const Rect& dst,
                    const SpriteStyle& s);
    struct SizedEntry {
        SDL_Texture* texture = nullptr;
        std::shared_ptr<Pixels> pixels;
        std::string key;
    };
    const SizedEntry* sizedSprite(const std::string& name, const Rect& dst);
    void clearSized();
    bool drawTurnedCached(const std::string& key, const Pixels& px, const Rect& dst,
                          const SpriteStyle& s);

    SDL_Renderer* renderer_;
    SpriteLibrary& sprites_;
    FontBook& fonts_;
    struct SpriteEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    std::map<std::string, SpriteEntry, std::less<>> spriteTextures_;
    std::unordered_map<std::string, TextEntry> text_;
    struct TurnedEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        Vec2 pivot{};  // pixels from the bottom left
    };
    std::unordered_map<std::string, TurnedEntry> turned_;
    std::unordered_map<std::string, SizedEntry> sized_;
    std::unordered_map<std::string, int> sizesOf_;
    bool software_ = false;
    SDL_Texture* circle_ = nullptr;
    uint64_t frame_ = 0;
};

}  // namespace vox
