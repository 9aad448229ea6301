// The painter's pictures of text: each string rendered once for its font, size, wrap width and
// alignment, white (a draw tints it), kept while it is drawn and let go two seconds after it was
// last drawn, or sooner, least recently drawn first, while they take more than their memory
// budget (never one drawn in this frame or the one before). A frame may be given a budget for
// rendering new ones: past it, a new string is refused (and the painter holds the frame back;
// see Painter::setNewTextBudget).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/PaintCommand.h"

struct SDL_Renderer;

namespace vox {

class FontBook;
struct TextStyle;

class TextPictures {
  public:
    static constexpr size_t kMemoryBudget = size_t(8) << 20;  // bytes of pixels, all together

    // `software`: keeps each picture's pixels for the software renderer's shortcuts.
    TextPictures(SDL_Renderer* renderer, FontBook& fonts, bool software,
                 size_t memoryBudget = kMemoryBudget);

    // Lets go of pictures nobody drew for a while; a new frame's budget starts.
    void beginFrame(uint64_t frame);
    // Milliseconds a frame may spend rendering new strings (0: no limit).
    void setBudget(double ms) { budgetMs_ = ms; }
    // The picture of `utf8` (null when the font has none). With `mayRefuse`, a string not
    // rendered yet is refused once the frame's budget is spent (and refused() tells).
    std::shared_ptr<PaintTexture> get(std::string_view utf8, const TextStyle& style, int wrap,
                                      bool mayRefuse);
    bool refused() const { return refused_; }
    void setRefused(bool refused) { refused_ = refused; }
    size_t size() const { return pictures_.size(); }
    size_t bytes() const { return bytes_; }
    // Lets go at once of the pictures the last frame did not draw (a scene is going).
    void letGoUndrawn();
    void clear() {
        pictures_.clear();
        bytes_ = 0;
    }

  private:
    struct Entry {
        std::shared_ptr<PaintTexture> texture;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    // Past the memory budget, lets go of the least recently drawn.
    void fitBudget();
    std::shared_ptr<PaintTexture> render(std::string_view utf8, const TextStyle& style, int px,
                                         int wrap);

    SDL_Renderer* renderer_;
    FontBook& fonts_;
    bool software_;
    size_t budget_;
    size_t bytes_ = 0;
    std::unordered_map<std::string, Entry> pictures_;
    uint64_t frame_ = 0;
    double budgetMs_ = 0, spentMs_ = 0;
    bool refused_ = false;
};

}  // namespace vox
