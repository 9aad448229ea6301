// The turned-picture cache.
#include "engine/render/TurnedPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/TurnPicture.h"

namespace vox {

namespace {
// A soft limit: get() may go past these 32 × 1,048,576 bytes, and nothing is let go until trim()
// runs.
constexpr size_t kBudget = size_t(32) << 20;  // bytes of turned pixels, all copies together
constexpr uint64_t kKeepFrames = 600;         // unused this long (ten seconds), a copy goes
}  // namespace

size_t TurnedPictures::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.picture);
    // The two flips share one number: x is bit 0 and y is bit 1, so both together give 3.
    for (int v : {k.bucket, int(k.flipX) | int(k.flipY) << 1, k.pivotX, k.pivotY})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

const TurnedPictures::Turned& TurnedPictures::get(const std::shared_ptr<const Pixels>& picture,
                                                  int bucket, bool flipX, bool flipY, Vec2 pivot,
                                                  uint64_t frame, const MakeTexture& make,
                                                  bool whole) {
    // Pivots that round to the same sixteenth share a copy: 10.03 × 16 = 160.48 becomes 160, as
    // 10.0 does. The copy keeps the exact pivot of the call that made it.
    Key key{picture.get(),
            bucket,
            flipX,
            flipY,
            int(std::lround(pivot.x * 16)),
            int(std::lround(pivot.y * 16))};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        // Turned into memory kept from turn to turn: only the cut-out copy is new.
        turnPixels(*picture, float(bucket) * 2.0f, flipX, flipY, pivot, e.turned.pivot, scratch_);
        // Taken before the cut, since uncrop() needs the full size to rebuild the picture.
        e.turned.width = scratch_.width;
        e.turned.height = scratch_.height;
        e.cropped = std::make_shared<const Pixels>(
            cropToVisible(scratch_, e.turned.left, e.turned.top));
        e.bytes = e.cropped->rgba.size();
        e.turned.texture = make(e.cropped);
        e.source = picture;
        bytes_ += e.bytes;
        it = entries_.emplace(key, std::move(e)).first;
    }
    Entry& e = it->second;
    // Runs for a copy found as well as for a new one. The cut removed only zero bytes, so putting
    // the rectangle back gives the turned picture without turning it again.
    if (whole && !e.turned.whole) {
        const Turned& t = e.turned;
        auto full = std::make_shared<const Pixels>(
            uncrop(*e.cropped, t.left, t.top, t.width, t.height));
        // Counted before the move below leaves `full` empty.
        e.bytes += full->rgba.size();
        bytes_ += full->rgba.size();
        e.turned.whole = make(std::move(full));
    }
    e.lastUsed = frame;
    return e.turned;
}

void TurnedPictures::trim(uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A copy last used in frame 100 stays through frame 700 and goes at 701. Adding on the
        // left avoids an unsigned wrap when `frame` is small.
        if (it->second.lastUsed + kKeepFrames < frame) {
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    if (bytes_ <= kBudget) return;
    // Keys are copied out because the map has no order by age. Past the budget even a copy used
    // this frame can go, so a reference from get() must not be kept across a trim().
    std::vector<std::pair<uint64_t, Key>> byAge;
    for (auto& [k, e] : entries_) byAge.push_back({e.lastUsed, k});
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [_, k] : byAge) {
        if (bytes_ <= kBudget) break;
        auto it = entries_.find(k);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

void TurnedPictures::clear() {
    entries_.clear();
    scratch_ = {};
    bytes_ = 0;
}

}  // namespace vox
