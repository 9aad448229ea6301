// Stretching pictures once, as SDL would every frame.
#include "engine/render/StretchCache.h"

#include "engine/core/BackgroundJobs.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace vox {

namespace {
constexpr int kMaxSide = 4096;
constexpr int64_t kMaxPixels = int64_t(4) << 20;  // one copy: a little under two screens
constexpr uint64_t kKeepFrames = 180;             // unused this long, a copy goes
constexpr uint64_t kSizeWindow = 30;              // frames in which at most...
constexpr int kMaxNewSizes = 256;                 // ...this many copies of one picture are made
}  // namespace

// Atomic, so two threads can't draw the same id. Counting starts at 1, which leaves 0 unused.
uint64_t newPaintTextureId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

size_t StretchCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.id * 0x9e3779b97f4a7c15ull;
    // Folding the values in one after another makes their order matter, so a swapped width and
    // height normally hash apart. The cast through uint32_t keeps a negative value from filling
    // the upper half with ones.
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h})
        h = (h ^ uint64_t(uint32_t(v))) * 1099511628211ull;
    return size_t(h);
}

// Uses no member of the cache, which lets a job call it. The caller owns the surface returned;
// null means that SDL could not create or stretch it.
SDL_Surface* StretchCache::stretch(SDL_Surface* in, const PixelRect& from, int w, int h) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, in->format->format);
    SDL_Rect sr{from.x, from.y, from.w, from.h}, dr{0, 0, w, h};
    if (out && SDL_SoftStretchLinear(in, &sr, out, &dr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

std::shared_ptr<PaintTexture> StretchCache::textureOf(SDL_Surface* out, const PaintTexture& picture,
                                                      const PixelRect& from, int w, int h) {
    // The stretched pixels are kept once, as the copy's source: drawn straight from there (and
    // blended from by the tinted shortcut); SDL's texture of them only if SDL must draw them.
    auto made = std::make_shared<PaintTexture>();
    made->source = out;
    made->maker = renderer_;
    made->id = newPaintTextureId();
    made->w = w;
    made->h = h;
    made->opaque = picture.opaque;
    if (picture.opaque) {
        made->solid = {0, 0, w, h};
    } else if (PixelRect solid = picture.solid.intersect(from); !solid.empty()) {
        // A stretched pixel mixes the two nearest source pixels each way: solid where both are,
        // with one more source pixel to spare on each side.
        auto range = [](int lo, int hi, int size, int to, int& a, int& b) {
            double k = double(to) / double(size);
            a = std::max(0, int(std::ceil((lo + 1.5) * k - 0.5)));
            b = std::min(to, int(std::floor((hi - 1.5) * k - 0.5)) + 1);
        };
        int x0, x1, y0, y1;
        range(solid.x - from.x, solid.right() - from.x, from.w, w, x0, x1);
        range(solid.y - from.y, solid.bottom() - from.y, from.h, h, y0, y1);
        if (x1 > x0 && y1 > y0) made->solid = {x0, y0, x1 - x0, y1 - y0};
    }
    return made;
}

std::shared_ptr<PaintTexture> StretchCache::stretched(const std::shared_ptr<PaintTexture>& picture,
                                                      const PixelRect* src, int w, int h,
                                                      uint64_t frame, BackgroundJobs* jobs,
                                                      bool* pending) {
    if (!picture || !picture->source || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        int64_t(w) * h > kMaxPixels)
        return nullptr;
    frame_ = frame;
    PixelRect from = src ? *src : PixelRect{0, 0, picture->w, picture->h};
    Key key{picture->id, from.x, from.y, from.w, from.h, w, h};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame;
        if (!it->second.texture && pending) *pending = true;
        std::shared_ptr<PaintTexture>& made = it->second.texture;
        return made;
    }
    // Made once it is asked for in two frames running (or twice in one): a size seen for one
    // frame only (an animation passing through it) is not worth a copy.
    auto [asked, first] = asked_.try_emplace(key, frame);
    if (first || asked->second + 1 < frame) {
        asked->second = frame;
        return nullptr;
    }
    asked_.erase(asked);
    Sizes& sizes = sizes_[picture->id];
    if (frame >= sizes.windowStart + kSizeWindow) sizes = {frame, 0};
    if (sizes.made >= kMaxNewSizes) return nullptr;
    ++sizes.made;
    const size_t bytes = size_t(w) * size_t(h) * 4;  // its pixels
    if (jobs) {
        if (pending) *pending = true;
        entries_.emplace(key, Entry{nullptr, frame, 0});
        auto out = std::make_shared<SDL_Surface*>(nullptr);
        jobs->post([picture, from, w, h, out] { *out = stretch(picture->source, from, w, h); },
                   [this, key, picture, from, w, h, out, bytes] {
                       auto it = entries_.find(key);
                       if (!*out) return;
                       if (it == entries_.end() || it->second.texture) {
                           SDL_FreeSurface(*out);
                           return;
                       }
                       it->second.texture = textureOf(*out, *picture, from, w, h);
                       if (!it->second.texture) {
                           SDL_FreeSurface(*out);
                           return;
                       }
                       it->second.bytes = bytes;
                       bytes_ += bytes;
                       fitBudget(frame_);
                   });
        return nullptr;
    }
    SDL_Surface* out = stretch(picture->source, from, w, h);
    if (!out) return nullptr;
    auto made = textureOf(out, *picture, from, w, h);
    if (!made) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    entries_.emplace(key, Entry{made, frame, bytes});
    bytes_ += bytes;
    fitBudget(frame);
    return made;
}

size_t StretchCache::made() const {
    size_t n = 0;
    for (auto& [_, e] : entries_) n += e.texture ? 1 : 0;
    return n;
}

void StretchCache::trim(uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + kKeepFrames < frame) {
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sizes_.begin(); it != sizes_.end();)
        it = it->second.windowStart + kSizeWindow < frame ? sizes_.erase(it) : std::next(it);
    for (auto it = asked_.begin(); it != asked_.end();)
        it = it->second + 1 < frame ? asked_.erase(it) : std::next(it);
    fitBudget(frame);
}

void StretchCache::fitBudget(uint64_t frame) {
    if (bytes_ <= budget_) return;
    std::vector<std::pair<uint64_t, Key>> byAge;
    for (auto& [k, e] : entries_)
        if (e.texture && e.lastUsed + 1 < frame) byAge.push_back({e.lastUsed, k});
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [_, k] : byAge) {
        if (bytes_ <= budget_) break;
        auto it = entries_.find(k);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

}  // namespace vox
