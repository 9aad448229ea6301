// Rendering strings through SDL_ttf, and keeping them.
#include "engine/render/TextPictures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/render/FontBook.h"
#include "engine/render/Painter.h"
#include "engine/render/StretchCache.h"

namespace vox {

namespace {
// Above this many pictures beginFrame() sweeps on whatever frame it is, not just on each 60th.
constexpr size_t kMaxCached = 4096;
// Counted in frames: a picture last drawn in frame 100 is stale from frame 221 on, and the sweep
// of frame 240 drops it.
constexpr uint64_t kKeepFrames = 120;
}  // namespace

TextPictures::TextPictures(SDL_Renderer* renderer, FontBook& fonts, bool software,
                           size_t memoryBudget)
    : renderer_(renderer), fonts_(fonts), software_(software), budget_(memoryBudget) {}

// The frame number is stored first because fitBudget() measures ages against it.
void TextPictures::beginFrame(uint64_t frame) {
    frame_ = frame;
    spentMs_ = 0;
    refused_ = false;
    fitBudget();
    if (frame % 60 != 0 && pictures_.size() <= kMaxCached) return;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // The size is read again at each step, so once erasing has brought the count back to
        // kMaxCached, only age decides.
        bool stale = it->second.lastUsed + kKeepFrames < frame || pictures_.size() > kMaxCached;
        if (stale) bytes_ -= it->second.bytes;
        it = stale ? pictures_.erase(it) : std::next(it);
    }
}

// Runs at the start of a frame only, so pictures rendered during a frame may carry bytes_ over the
// budget until the next one.
void TextPictures::fitBudget() {
    if (bytes_ <= budget_) return;
    // Pointers to the keys are enough: erasing from an unordered_map leaves its other elements
    // where they are.
    std::vector<std::pair<uint64_t, const std::string*>> byAge;
    for (auto& [key, e] : pictures_)
        if (e.lastUsed + 1 < frame_) byAge.push_back({e.lastUsed, &key});
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [_, key] : byAge) {
        if (bytes_ <= budget_) break;
        auto it = pictures_.find(*key);
        bytes_ -= it->second.bytes;
        // Erased by iterator, since `key` points into the very element that goes.
        pictures_.erase(it);
    }
}

void TextPictures::letGoUndrawn() {
    std::erase_if(pictures_, [&](const auto& e) {
        if (e.second.lastUsed >= frame_) return false;
        bytes_ -= e.second.bytes;
        return true;
    });
}

std::shared_ptr<PaintTexture> TextPictures::get(std::string_view utf8, const TextStyle& style,
                                                int wrap, bool mayRefuse) {
    int px = FontBook::clampSize(style.size);
    std::string key;
    // The text goes last, so it needs no separator or escaping: bold, size 24, wrap 300, alignment
    // 0 and "Hi" give "b24|300|0Hi". Colour is not part of the key, as the pictures are white.
    key.reserve(utf8.size() + 24);
    key += style.bold ? 'b' : 'r';
    key += std::to_string(px);
    key += '|';
    key += std::to_string(wrap);
    key += '|';
    key += char('0' + int(style.halign));
    key.append(utf8.data(), utf8.size());
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        // Tested before rendering, so one string may overrun: with a budget of 4 ms and 3.9 spent,
        // it is still rendered and the next new one is refused.
        if (mayRefuse && budgetMs_ > 0 && spentMs_ >= budgetMs_) {
            refused_ = true;  // rendered in a later frame
            return nullptr;
        }
        auto started = std::chrono::steady_clock::now();
        std::shared_ptr<PaintTexture> made = render(utf8, style, px, wrap);
        size_t bytes = made ? size_t(made->w) * size_t(made->h) * 4 : 0;
        bytes_ += bytes;
        // A failed rendering is kept too, as a null picture of 0 bytes, so it is not tried again
        // on every draw.
        it = pictures_.emplace(std::move(key), Entry{std::move(made), 0, bytes}).first;
        spentMs_ +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

std::shared_ptr<PaintTexture> TextPictures::render(std::string_view utf8, const TextStyle& style,
                                                   int px, int wrap) {
    TTF_Font* f = fonts_.font(style.bold, px);
    if (!f) return nullptr;
    std::string s(utf8);
    SDL_Surface* surf = nullptr;
    if (wrap > 0 || s.find('\n') != std::string::npos) {
        // The alignment is a setting of the font, which is looked up by weight and size alone, so
        // it is set before each wrapped rendering. A wrap of 0 breaks at newlines only.
        TTF_SetFontWrappedAlign(f, style.halign == HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : style.halign == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
        surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                              Uint32(wrap));
    } else {
        surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    }
    if (!surf) return nullptr;
    auto t = std::make_shared<PaintTexture>();
    // Made even for the software renderer, because its format is what the source below is
    // converted to.
    t->texture = SDL_CreateTextureFromSurface(renderer_, surf);
    t->w = surf->w;
    t->h = surf->h;
    if (t->texture) {
        SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t->texture, SDL_ScaleModeLinear);
        t->id = newPaintTextureId();
        Uint32 format = 0;
        // In the texture's own format: what SDL stretches and blends from.
        if (software_ && SDL_QueryTexture(t->texture, &format, nullptr, nullptr, nullptr) == 0)
            t->source = SDL_ConvertSurfaceFormat(surf, format, 0);
        if (t->source) {
            // Kept once: SDL's copy is made again from the source if SDL must draw it.
            SDL_DestroyTexture(t->texture);
            t->texture = nullptr;
            t->maker = renderer_;
        }
    }
    // The converted source is a surface of its own, so this one can go.
    SDL_FreeSurface(surf);
    return t->drawable() ? t : nullptr;
}

}  // namespace vox
