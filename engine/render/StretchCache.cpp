// Stretching pictures once, as SDL would every frame.
#include "engine/render/StretchCache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace vox {

namespace {
constexpr int kMaxSide = 4096;
constexpr int64_t kMaxPixels = int64_t(4) << 20;  // one copy: a little under two screens
constexpr size_t kBudget = size_t(160) << 20;     // all of them, in bytes
constexpr uint64_t kKeepFrames = 180;             // unused this long, a copy goes
constexpr uint64_t kSizeWindow = 30;              // frames in which...
constexpr int kMaxNewSizes = 4;                   // ...this many new sizes mean "keeps changing"
}  // namespace

uint64_t newPaintTextureId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

size_t StretchCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.id * 0x9e3779b97f4a7c15ull;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h})
        h = (h ^ uint64_t(uint32_t(v))) * 1099511628211ull;
    return size_t(h);
}

std::shared_ptr<PaintTexture> StretchCache::stretched(const std::shared_ptr<PaintTexture>& picture,
                                                      const PixelRect* src, int w, int h,
                                                      uint64_t frame) {
    if (!picture || !picture->source || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        int64_t(w) * h > kMaxPixels)
        return nullptr;
    PixelRect from = src ? *src : PixelRect{0, 0, picture->w, picture->h};
    Key key{picture->id, from.x, from.y, from.w, from.h, w, h};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    Sizes& sizes = sizes_[picture->id];
    if (frame >= sizes.windowStart + kSizeWindow) sizes = {frame, 0};
    if (sizes.made >= kMaxNewSizes) return nullptr;
    ++sizes.made;

    SDL_Surface* in = picture->source;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, in->format->format);
    if (!out) return nullptr;
    SDL_Rect sr{from.x, from.y, from.w, from.h}, dr{0, 0, w, h};
    auto made = std::make_shared<PaintTexture>();
    if (SDL_SoftStretchLinear(in, &sr, out, &dr) == 0)
        made->texture =
            SDL_CreateTexture(renderer_, in->format->format, SDL_TEXTUREACCESS_STATIC, w, h);
    if (made->texture) {
        SDL_UpdateTexture(made->texture, nullptr, out->pixels, out->pitch);
        SDL_SetTextureScaleMode(made->texture, SDL_ScaleModeLinear);
    }
    if (!made->texture) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    made->source = out;  // kept for the tinted shortcut, which blends from the pixels
    made->id = newPaintTextureId();
    made->w = w;
    made->h = h;
    made->opaque = picture->opaque;
    if (picture->opaque) {
        made->solid = {0, 0, w, h};
    } else if (PixelRect solid = picture->solid.intersect(from); !solid.empty()) {
        // A stretched pixel mixes the two nearest source pixels each way: solid where both are,
        // with one more source pixel to spare on each side.
        auto range = [](int lo, int hi, int from, int to, int& a, int& b) {
            double k = double(to) / double(from);
            a = std::max(0, int(std::ceil((lo + 1.5) * k - 0.5)));
            b = std::min(to, int(std::floor((hi - 1.5) * k - 0.5)) + 1);
        };
        int x0, x1, y0, y1;
        range(solid.x - from.x, solid.right() - from.x, from.w, w, x0, x1);
        range(solid.y - from.y, solid.bottom() - from.y, from.h, h, y0, y1);
        if (x1 > x0 && y1 > y0) made->solid = {x0, y0, x1 - x0, y1 - y0};
    }
    size_t bytes = size_t(w) * size_t(h) * 8;  // the texture and its pixels
    entries_.emplace(key, Entry{made, frame, bytes});
    bytes_ += bytes;
    return made;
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
    if (bytes_ <= kBudget) return;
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

}  // namespace vox
