// Turned copies of pictures, made once: the software renderer would turn a picture again every
// frame, so a sprite drawn turned is kept turned, in steps of two degrees, and copied straight.
// Only the rectangle that holds a copy's visible pixels is kept, and counted against the budget.
// Looked up by the picture itself (no key is built per draw); copies go only when no frame has
// used them for a while, or the oldest past the memory budget, never all at once in play.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/PaintCommand.h"
#include "engine/render/SpriteLibrary.h"

namespace vox {

class TurnedPictures {
  public:
    // A turned copy keeps only the rectangle that holds its visible pixels: `texture` is that
    // rectangle, standing at `left`, `top` (pixels from the top left) of the whole turned
    // picture, `width` × `height`. Drawn scaled, the whole one (`whole`, made when first drawn
    // so) is copied, for a stretched copy samples from where its own edges fall.
    struct Turned {
        std::shared_ptr<PaintTexture> texture;
        std::shared_ptr<PaintTexture> whole;
        Vec2 pivot{};  // where the source's pivot lands in the whole one, pixels from the bottom left
        int left = 0, top = 0;
        int width = 0, height = 0;
    };
    using MakeTexture = std::function<std::shared_ptr<PaintTexture>(std::shared_ptr<const Pixels>)>;

    // `picture` turned to `bucket` × 2 degrees and flipped about `pivot` (its pixels from the
    // bottom left), made with `make` the first time; with `whole`, its whole copy made too.
    const Turned& get(const std::shared_ptr<const Pixels>& picture, int bucket, bool flipX,
                      bool flipY, Vec2 pivot, uint64_t frame, const MakeTexture& make,
                      bool whole = false);
    // Lets go of copies no frame has used for a while, and of the oldest past the budget.
    void trim(uint64_t frame);
    void clear();
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

  private:
    struct Key {
        const Pixels* picture;
        int bucket;
        bool flipX, flipY;
        int pivotX, pivotY;  // 1/16 pixel
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Turned turned;
        // The source, held so that no other picture can take its address while this is kept.
        std::shared_ptr<const Pixels> source;
        std::shared_ptr<const Pixels> cropped;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    std::unordered_map<Key, Entry, KeyHash> entries_;
    size_t bytes_ = 0;
    Pixels scratch_;  // the whole turned picture, before it is cut to its visible part
};

}  // namespace vox
