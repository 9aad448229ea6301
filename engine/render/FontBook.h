// The fonts the game ships (content/fonts/DejaVuSans.ttf and -Bold, which carry Cyrillic), opened
// once per pixel size through SDL2_ttf. The game never depends on a font of the system.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name for it

namespace vox {

class FontBook {
  public:
    // Looks for fonts/ in `contentRoot`, then in the game's own content folder `shippedRoot`.
    FontBook(std::string contentRoot, std::string shippedRoot);
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // The font at a size in pixels (clamped to 4 … 512); nullptr when no font file can be read
    // (said once in the log).
    _TTF_Font* font(bool bold, int pixels);
    // Size in pixels of text as it would be drawn; `wrapWidth` > 0 wraps at that width.
    Vec2 measure(std::string_view utf8, bool bold, int pixels, int wrapWidth = 0);
    bool available();

    static int clampSize(float pixels);

  private:
    std::string fileFor(bool bold) const;
    std::string root_;
    std::string shippedRoot_;
    std::map<std::pair<bool, int>, _TTF_Font*> fonts_;
    bool initialised_ = false;
    bool warned_ = false;
};

}  // namespace vox
