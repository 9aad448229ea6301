// Pictures made once and kept while they are drawn.
#include "engine/render/PictureCaches.h"

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/BackgroundJobs.h"
#include "engine/render/Canvas.h"
#include "engine/render/FontBook.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/StretchCache.h"
#include "engine/render/TextPictures.h"

namespace vox {

namespace {

constexpr double kFinishBudgetMs = 4;  // a frame's time for putting made pictures in place
constexpr uint64_t kKeepSizedFrames = 180;  // unused this long, a sprite painted at a size goes
// Unused this long, a sprite's picture at its own resolution goes, if it is at least this big
// (smaller ones are cheap to keep, and made again at once when asked for).
constexpr uint64_t kKeepSpriteFrames = 180;
constexpr int64_t kReleaseSpritePixels = 128 * 128;
// Let go of this much since the last time, the freed pages are handed back to the system.
constexpr size_t kGiveBackBytes = size_t(16) << 20;

}  // namespace

PictureCaches::PictureCaches(PaintBackEnd& backEnd, SpriteLibrary& sprites, FontBook& fonts)
    : backEnd_(backEnd), sprites_(sprites) {
    stretch_ = std::make_unique<StretchCache>(backEnd_.renderer());
    turned_ = std::make_unique<TurnedPictures>();
    text_ = std::make_unique<TextPictures>(backEnd_.renderer(), fonts, backEnd_.software());
}

PictureCaches::~PictureCaches() {
    background_.reset();
    stretch_.reset();
    spriteTextures_.clear();
    text_->clear();
    turned_->clear();
    sized_.clear();
    circle_.reset();
}

void PictureCaches::stopBackground() {
    background_.reset();
}

void PictureCaches::setPrepareInBackground(bool on) {
    if (on == (background_ != nullptr)) return;
    if (on) {
        background_ = std::make_unique<BackgroundJobs>();
        return;
    }
    background_->finishAll();
    background_.reset();
}

void PictureCaches::finishBackground() {
    if (background_) background_->finishAll();
}

size_t PictureCaches::spritePictures() const {
    size_t n = 0;
    for (auto& [_, e] : spriteTextures_) n += e.texture ? 1 : 0;
    return n;
}

size_t PictureCaches::stretchedPictures() const {
    return stretch_->made();
}

void PictureCaches::setNewTextBudget(double ms) {
    text_->setBudget(ms);
}

void PictureCaches::letGoUndrawnText() {
    text_->letGoUndrawn();
}

size_t PictureCaches::cachedTextCount() const {
    return text_->size();
}

bool PictureCaches::textRefused() const {
    return text_->refused();
}

void PictureCaches::setWaiting(const Waiting& w) {
    pendingPixels_ = w.pendingPixels;
    pictureMissing_ = w.pictureMissing;
    text_->setRefused(w.textRefused);
}

void PictureCaches::beginFrame() {
    ++frameNumber_;
    pendingPixels_ = 0;
    pictureMissing_ = false;
    // Pictures made meanwhile take their place (a few milliseconds' worth a frame).
    if (background_) background_->collect(kFinishBudgetMs);
    text_->beginFrame(frameNumber_);
    if (frameNumber_ % 60 == 0) {
        stretch_->trim(frameNumber_);
        turned_->trim(frameNumber_);
        trimSized();
        trimSprites();
        giveBackIfMuchWentAway();
    }
}

size_t PictureCaches::heldBytes() const {
    size_t n = stretch_->bytes() + turned_->bytes() + text_->bytes();
    for (auto& [_, e] : sized_) n += e.pixels ? e.pixels->rgba.size() : 0;
    for (auto& [_, e] : spriteTextures_)
        n += e.texture ? size_t(e.texture->w) * size_t(e.texture->h) * 4 : 0;
    return n;
}

void PictureCaches::giveBackIfMuchWentAway() {
    const size_t held = heldBytes();
    heldPeak_ = std::max(heldPeak_, held);
    if (heldPeak_ - held + letGo_ < kGiveBackBytes) return;
    heldPeak_ = held;
    letGo_ = 0;
#if defined(__GLIBC__)
    // Pictures are big blocks, many made on the background threads: glibc keeps their pages,
    // in heaps the drawing thread does not reuse, until told. Rare (a few times a run), and a
    // few milliseconds when it happens.
    malloc_trim(0);
#endif
}

const PictureCaches::TexturePtr& PictureCaches::sprite(const std::string& name, bool* coming,
                                                       bool remake) {
    auto it = spriteTextures_.find(name);
    if (it == spriteTextures_.end()) {
        std::shared_ptr<const Pixels> px = sprites_.picture(name);
        it = spriteTextures_.emplace(name, SpriteTexture{px ? backEnd_.makeTexture(std::move(px)) : nullptr})
                 .first;
    }
    SpriteTexture& e = it->second;
    e.lastUsed = frameNumber_;
    if (e.texture || !e.released) return e.texture;
    if (!background_) {
        // Let go a while ago: rasterised again here (the same picture).
        if (std::shared_ptr<const Pixels> px = sprites_.picture(name))
            e.texture = backEnd_.makeTexture(std::move(px));
        e.released = false;
        return e.texture;
    }
    // Rasterised again on the background thread: the draws that need it meanwhile are left out
    // and their frame is held back, rather than a frame rasterising it.
    pictureMissing_ = true;
    if (coming) *coming = true;
    if (e.coming || !remake) return e.texture;
    const SpriteDef* def = sprites_.find(name);
    if (!def) return e.texture;
    e.coming = true;
    auto out = std::make_shared<Pixels>();
    auto facts = std::make_shared<PaintBackEnd::PictureFacts>();
    background_->post(
        [def = *def, out, facts] {
            *out = rasteriseSprite(def);
            *facts = PaintBackEnd::factsOf(*out);
        },
        [this, name, out, facts] {
            auto it = spriteTextures_.find(name);
            if (it == spriteTextures_.end() || it->second.texture) return;
            sprites_.adopt(name, out);
            it->second.texture = backEnd_.makeTexture(out, *facts);
            it->second.coming = it->second.released = false;
        });
    return e.texture;
}

void PictureCaches::trimSprites() {
    for (auto& [name, e] : spriteTextures_) {
        if (!e.texture || e.lastUsed + kKeepSpriteFrames >= frameNumber_ ||
            int64_t(e.texture->w) * e.texture->h < kReleaseSpritePixels)
            continue;
        sprites_.release(name);
        e.texture.reset();
        e.released = true;
    }
    // Pictures made ahead that no draw has asked for in as long go too (those of scenes and
    // screens not shown); each is made again, as above, when a draw needs it.
    std::unordered_map<std::string, uint64_t> unasked;
    for (std::string& name : sprites_.madeAheadNotAsked()) {
        if (spriteTextures_.count(name)) continue;
        auto seen = unasked_.find(name);
        uint64_t since = seen == unasked_.end() ? frameNumber_ : seen->second;
        const SpriteDef* def = sprites_.find(name);
        if (def && since + kKeepSpriteFrames < frameNumber_ &&
            int64_t(def->pixelWidth()) * def->pixelHeight() >= kReleaseSpritePixels) {
            sprites_.release(name);
            letGo_ += size_t(def->pixelWidth()) * size_t(def->pixelHeight()) * 4;
            spriteTextures_[name].released = true;
            continue;
        }
        unasked.emplace(std::move(name), since);
    }
    unasked_ = std::move(unasked);
}

const PictureCaches::TexturePtr& PictureCaches::circle() {
    if (!circle_) {
        SpriteDef def;
        def.size = {1.28f, 1.28f};
        SpriteShape s;
        s.kind = SpriteShape::Kind::Circle;
        s.radius = 0.63f;
        s.hasFill = true;
        def.shapes.push_back(s);
        circle_ = backEnd_.makeTexture(std::make_shared<const Pixels>(rasteriseSprite(def)));
    }
    return circle_;
}

const PictureCaches::Sized* PictureCaches::sized(const std::string& name, const Rect& d,
                                                 bool* pendingOut) {
    // The software renderer stretches a picture slowly and softly; the same sprite painted at
    // the size it is shown is copied straight and comes out sharp. Sprites that keep changing
    // size (a bobbing scale) are left to stretching after a few sizes.
    const SpriteDef* def = sprites_.find(name);
    if (!def) return nullptr;
    int w = int(std::lround(d.w)), h = int(std::lround(d.h));
    if (w <= 0 || h <= 0 || w > 2048 || h > 2048) return nullptr;
    float kx = d.w / def->size.x, ky = d.h / def->size.y;
    if (std::fabs(kx - ky) > 0.02f * std::max(kx, ky)) return nullptr;
    std::string key = name;
    key += '#';
    key += std::to_string(w);
    key += 'x';
    key += std::to_string(h);
    if (auto it = sized_.find(key); it != sized_.end()) {
        it->second.lastUsed = frameNumber_;
        if (!it->second.texture) {
            pendingPixels_ += int64_t(w) * h;
            if (pendingOut) *pendingOut = true;
        }
        return it->second.texture ? &it->second : nullptr;
    }
    int& count = sizesOf_[name];
    if (count >= 6) return nullptr;
    if (sized_.size() >= 1024) {
        sized_.clear();
        sizesOf_.clear();
    }
    ++sizesOf_[name];
    SpriteDef at = *def;
    at.pixelsPerUnit = kx;
    if (background_) {
        // Painted there; until it is, the frame shows the picture stretched.
        Sized& pending = sized_[key];
        pending.key = key;
        pending.sprite = name;
        pending.lastUsed = frameNumber_;
        pendingPixels_ += int64_t(w) * h;
        if (pendingOut) *pendingOut = true;
        auto out = std::make_shared<Pixels>();
        auto facts = std::make_shared<PaintBackEnd::PictureFacts>();
        background_->post(
            [at, out, facts] {
                *out = rasteriseSprite(at);
                *facts = PaintBackEnd::factsOf(*out);
            },
            [this, key, out, facts] {
                auto it = sized_.find(key);
                if (it == sized_.end() || it->second.texture) return;
                it->second.pixels = out;
                it->second.texture = backEnd_.makeTexture(out, *facts);
            });
        return nullptr;
    }
    Sized e;
    e.pixels = std::make_shared<Pixels>(rasteriseSprite(at));
    e.texture = backEnd_.makeTexture(e.pixels);
    e.key = key;
    e.sprite = name;
    e.lastUsed = frameNumber_;
    return &sized_.emplace(std::move(key), std::move(e)).first->second;
}

void PictureCaches::trimSized() {
    for (auto it = sized_.begin(); it != sized_.end();) {
        const Sized& e = it->second;
        if (!e.texture || e.lastUsed + kKeepSizedFrames >= frameNumber_) {
            ++it;
            continue;
        }
        // Its size may be painted again when it is shown again (a screen opened once more).
        if (auto n = sizesOf_.find(e.sprite); n != sizesOf_.end() && --n->second <= 0)
            sizesOf_.erase(n);
        it = sized_.erase(it);
    }
}

const TurnedPictures::Turned& PictureCaches::turned(const std::shared_ptr<const Pixels>& picture,
                                                    int bucket, bool flipX, bool flipY,
                                                    Vec2 pivotPx, bool whole) {
    return turned_->get(
        picture, bucket, flipX, flipY, pivotPx, frameNumber_,
        [this](std::shared_ptr<const Pixels> out) { return backEnd_.makeTexture(std::move(out)); },
        whole);
}

PictureCaches::TexturePtr PictureCaches::stretched(const TexturePtr& t, const PixelRect* src,
                                                   int w, int h, int64_t seen) {
    bool pending = false;
    TexturePtr s = stretch_->stretched(t, src, w, h, frameNumber_, background_.get(), &pending);
    if (pending) pendingPixels_ += seen;
    return s;
}

PictureCaches::TexturePtr PictureCaches::text(std::string_view utf8, const TextStyle& style,
                                              int wrap, bool mayRefuse) {
    return text_->get(utf8, style, wrap, mayRefuse);
}

}  // namespace vox
