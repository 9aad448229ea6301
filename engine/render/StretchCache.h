// Stretched copies of pictures, made once. SDL's software renderer stretches a picture slowly,
// and again every frame; the same picture kept at the size it is shown is copied straight. The
// copy is stretched the way SDL stretches (its linear filter, in the picture's own format), so
// what lands on the canvas is the same to the bit. Sizes that keep changing, frame after frame
// (a pulsing button), are left to SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/PaintCommand.h"

struct SDL_Renderer;

namespace vox {

class StretchCache {
  public:
    explicit StretchCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // `picture` (its `src` part, or all of it when null) stretched to `w` × `h`; null when it
    // has no pixels to stretch from, is too big to keep, or its size keeps changing.
    std::shared_ptr<PaintTexture> stretched(const std::shared_ptr<PaintTexture>& picture,
                                            const PixelRect* src, int w, int h, uint64_t frame);
    // Lets go of copies no frame has used for a while, and of the oldest past the memory budget.
    void trim(uint64_t frame);
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

  private:
    struct Key {
        uint64_t id;
        int sx, sy, sw, sh, w, h;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::shared_ptr<PaintTexture> texture;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    struct Sizes {  // new sizes of one picture made lately
        uint64_t windowStart = 0;
        int made = 0;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_map<uint64_t, Sizes> sizes_;
    size_t bytes_ = 0;
};

// A new texture id, never handed out before in this run.
uint64_t newPaintTextureId();

}  // namespace vox
