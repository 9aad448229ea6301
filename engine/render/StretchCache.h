// Stretched copies of pictures, made once. SDL's software renderer stretches a picture slowly,
// and again every frame; the same picture kept at the size it is shown is copied straight. The
// copy is stretched the way SDL stretches (its linear filter, in the picture's own format), so
// what lands on the canvas is the same to the bit. A copy is made once its picture (or the part
// of it drawn, a piece of a sliced panel) has been shown at that size two frames running: sizes
// that keep changing, frame after frame (a pulsing button, a panel popping in), are left to SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/PaintCommand.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace vox {

class BackgroundJobs;

class StretchCache {
  public:
    // All copies together: past this, the least recently drawn go (see fitBudget).
    static constexpr size_t kBudget = size_t(32) << 20;

    explicit StretchCache(SDL_Renderer* renderer, size_t budget = kBudget)
        : renderer_(renderer), budget_(budget) {}

    // `picture` (its `src` part, or all of it when null) stretched to `w` × `h`; null when it
    // has no pixels to stretch from, is too big to keep, or its size keeps changing. With
    // `jobs`, a copy not made yet is stretched there, and null is the answer until it is (then
    // `pending` is set). A copy keeps its pixels once, as its source (SDL's texture of them is
    // made only when SDL must draw it).
    std::shared_ptr<PaintTexture> stretched(const std::shared_ptr<PaintTexture>& picture,
                                            const PixelRect* src, int w, int h, uint64_t frame,
                                            BackgroundJobs* jobs = nullptr,
                                            bool* pending = nullptr);
    // Lets go of copies no frame has used for a while, and of the oldest past the memory budget.
    void trim(uint64_t frame);
    // Copies made and in place (not those still being stretched).
    size_t made() const;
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
        std::shared_ptr<PaintTexture> texture;  // null while it is being stretched
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    // Stretches on any thread (the surfaces are its own or never written).
    static SDL_Surface* stretch(SDL_Surface* in, const PixelRect& from, int w, int h);
    // Past the budget, lets go of the least recently drawn copies, never of one drawn in this
    // frame or the one before (what is on screen stays, even over the budget).
    void fitBudget(uint64_t frame);
    // The copy made of a stretched surface, which it keeps as its pixels.
    std::shared_ptr<PaintTexture> textureOf(SDL_Surface* out, const PaintTexture& picture,
                                            const PixelRect& from, int w, int h);
    struct Sizes {  // copies of one picture made lately (the pieces of its panels, their sizes)
        uint64_t windowStart = 0;
        int made = 0;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_map<uint64_t, Sizes> sizes_;
    // Sizes not made yet: the frame each was last asked for.
    std::unordered_map<Key, uint64_t, KeyHash> asked_;
    size_t bytes_ = 0;
    size_t budget_;
    uint64_t frame_ = 0;  // the latest frame that asked for a copy
};

// A new texture id, never handed out before in this run.
uint64_t newPaintTextureId();

}  // namespace vox
