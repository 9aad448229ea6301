// Canvas drawing over SDL_Renderer: what to draw with, where; the frame's draws are kept and
// put on the renderer by the frame composer.
#include "engine/render/Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/BackgroundJobs.h"
#include "engine/render/FontBook.h"
#include "engine/render/FrameComposer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/StretchCache.h"
#include "engine/render/TextPictures.h"
#include "engine/render/TurnPicture.h"
#include "engine/render/TurnedPictures.h"

namespace vox {

namespace {

constexpr int kMaxHeldFrames = 30;          // half a second: then the frame is shown as it is
constexpr int kHoldAgainAfter = 20;         // frames shown before another frame may be held
constexpr int64_t kHoldForPixels = 250000;  // an eighth of the screen waiting for pictures
constexpr double kFinishBudgetMs = 4;       // a frame's time for putting made pictures in place

Uint8 byte(float v) {
    return Uint8(std::lround(clamp01(v) * 255.0f));
}

// Canvas rectangles (y up) to SDL's (y down).
SDL_FRect toSdl(const Rect& r) {
    return {r.x, float(kCanvasHeight) - (r.y + r.h), r.w, r.h};
}
SDL_FPoint toSdl(Vec2 p) {
    return {p.x, float(kCanvasHeight) - p.y};
}

PaintVertex vertex(SDL_FPoint p, Color c, float u, float v) {
    return {p.x, p.y, byte(c.r), byte(c.g), byte(c.b), byte(c.a), u, v};
}

bool allOpaque(const Pixels& px) {
    for (size_t i = 3; i < px.rgba.size(); i += 4)
        if (px.rgba[i] != 255) return false;
    return true;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, SpriteLibrary& sprites, FontBook& fonts, bool window)
    : renderer_(renderer), sprites_(sprites), fonts_(fonts) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    composer_ = std::make_unique<FrameComposer>(renderer_, software_, window);
    composer_->setRetained(shortcuts_);
    stretch_ = std::make_unique<StretchCache>(renderer_);
    turned_ = std::make_unique<TurnedPictures>();
    text_ = std::make_unique<TextPictures>(renderer_, fonts_, software_);
}

Painter::~Painter() {
    // The background thread stops first; every texture goes before the renderer the caller
    // destroys next.
    background_.reset();
    frame_.clear();
    composer_.reset();
    stretch_.reset();
    spriteTextures_.clear();
    text_->clear();
    turned_->clear();
    sized_.clear();
    circle_.reset();
}

void Painter::setShortcuts(bool on) {
    shortcuts_ = on;
    composer_->setRetained(on);
}

void Painter::invalidate() {
    composer_->invalidate();
}

void Painter::setPrepareInBackground(bool on) {
    if (on == (background_ != nullptr)) return;
    if (on) {
        background_ = std::make_unique<BackgroundJobs>();
        return;
    }
    background_->finishAll();
    background_.reset();
}

size_t Painter::stretchedPictures() const {
    return stretch_->made();
}

void Painter::finishBackground() {
    if (background_) background_->finishAll();
}

void Painter::setCanvasSurface(SDL_Surface* surface) {
    composer_->setSurface(surface);
    composer_->invalidate();
}

void Painter::beginFrame(Color background) {
    ++frameNumber_;
    stats_ = {};
    frame_.clear();
    pendingPixels_ = 0;
    // Held frames are for bursts (a new scene): half a second at most, and not again before a
    // third of a second was shown, so a scene that keeps wanting more than a frame's worth is
    // drawn as it is most of the time.
    mayHold_ = heldFrames_ > 0 ? heldFrames_ < kMaxHeldFrames : framesSinceHold_ >= kHoldAgainAfter;
    // Pictures made meanwhile take their place (a few milliseconds' worth a frame).
    if (background_) background_->collect(kFinishBudgetMs);
    text_->beginFrame(frameNumber_);
    if (frameNumber_ % 60 == 0) {
        stretch_->trim(frameNumber_);
        turned_->trim(frameNumber_);
    }
    setClip(nullptr);
    PaintCommand& c = keep(PaintCommand::Op::Clear);
    c.r = byte(background.r), c.g = byte(background.g), c.b = byte(background.b), c.a = 255;
    c.blend = false;
    composer_->seal(c, frame_);
}

void Painter::endFrame() {
    if (mayHold_ && (text_->refused() || pendingPixels_ > kHoldForPixels)) {
        // Some text is still to be made, or much of the frame waits for pictures being painted
        // (a new scene): the window keeps showing the last whole frame meanwhile.
        ++heldFrames_;
        frame_.clear();
        composed_ = false;
        return;
    }
    if (heldFrames_ > 0) framesSinceHold_ = 0;
    ++framesSinceHold_;
    heldFrames_ = 0;
    composer_->compose(frame_, stats_);
    composed_ = true;
}

const std::vector<PixelRect>& Painter::drawnAreas() const {
    static const std::vector<PixelRect> none;
    return composed_ ? composer_->drawnAreas() : none;
}

void Painter::setNewTextBudget(double ms) {
    text_->setBudget(ms);
}

size_t Painter::cachedTextCount() const {
    return text_->size();
}

void Painter::presentWindow() {
    composer_->present(stats_);
}

PaintCommand& Painter::keep(PaintCommand::Op op) {
    PaintCommand& c = frame_.commands.emplace_back();
    c.op = op;
    c.clipped = clipped_;
    c.clip = clip_;
    return c;
}

void Painter::fillRect(const Rect& r, Color col) {
    SDL_Color k{byte(col.r), byte(col.g), byte(col.b), byte(col.a)};
    if (k.a == 0) return;
    SDL_FRect f = toSdl(r);
    PaintCommand& c = keep(PaintCommand::Op::Fill);
    c.r = k.r, c.g = k.g, c.b = k.b, c.a = k.a;
    // Blending a fully opaque colour gives that colour: the same pixels, without the blending.
    c.blend = !(shortcuts_ && k.a == 255);
    c.dx = f.x, c.dy = f.y, c.dw = f.w, c.dh = f.h;
    composer_->seal(c, frame_);
}

void Painter::copy(const TexturePtr& t, const PixelRect* src, float x, float y, float w, float h,
                   Color tint) {
    if (!t || !t->texture) return;
    PaintCommand& c = keep(PaintCommand::Op::Copy);
    c.texture = t;
    c.wholeSource = src == nullptr;
    if (src) c.src = *src;
    c.dx = x, c.dy = y, c.dw = w, c.dh = h;
    c.r = byte(tint.r), c.g = byte(tint.g), c.b = byte(tint.b), c.a = byte(tint.a);
    // An opaque picture at full alpha replaces what it covers, blended or not.
    c.blend = !(shortcuts_ && t->opaque && c.a == 255);
    if (shortcuts_ && software_) {
        // SDL's own whole-pixel cut of the destination; stretched to exactly that, ahead, the
        // copy is straight. Only where no clip cuts it: a cut stretched copy samples elsewhere.
        PixelRect at{int(x), int(y), int(w), int(h)};
        int sw = src ? src->w : t->w, sh = src ? src->h : t->h;
        PixelRect seen = at.intersect(PixelRect::canvas());
        if ((at.w != sw || at.h != sh) && !seen.empty() &&
            (!clipped_ || clip_.intersect(PixelRect::canvas()).contains(seen))) {
            bool pending = false;
            TexturePtr s = stretch_->stretched(t, src, at.w, at.h, frameNumber_,
                                               c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255,
                                               background_.get(), &pending);
            if (pending) pendingPixels_ += seen.area();
            if (s) {
                c.texture = std::move(s);
                c.wholeSource = true;
                c.dx = float(at.x), c.dy = float(at.y), c.dw = float(at.w), c.dh = float(at.h);
            }
        }
    }
    composer_->seal(c, frame_);
}

void Painter::copyEx(const TexturePtr& t, const PixelRect* src, float x, float y, float w, float h,
                     Color tint, float angle, const Vec2* center, int flip) {
    if (!t || !t->texture) return;
    PaintCommand& c = keep(PaintCommand::Op::CopyEx);
    c.texture = t;
    c.wholeSource = src == nullptr;
    if (src) c.src = *src;
    c.dx = x, c.dy = y, c.dw = w, c.dh = h;
    c.r = byte(tint.r), c.g = byte(tint.g), c.b = byte(tint.b), c.a = byte(tint.a);
    c.angle = angle;
    c.hasCenter = center != nullptr;
    if (center) c.cx = center->x, c.cy = center->y;
    c.flip = uint8_t(flip);
    composer_->seal(c, frame_);
}

void Painter::geometry(const TexturePtr& t, const PaintVertex* v, int nv, const int* idx, int ni) {
    PaintCommand& c = keep(PaintCommand::Op::Geometry);
    c.texture = t;
    c.firstVertex = uint32_t(frame_.vertices.size());
    c.vertexCount = uint32_t(nv);
    c.firstIndex = uint32_t(frame_.indices.size());
    c.indexCount = uint32_t(ni);
    frame_.vertices.insert(frame_.vertices.end(), v, v + nv);
    frame_.indices.insert(frame_.indices.end(), idx, idx + ni);
    composer_->seal(c, frame_);
}

void Painter::setClip(const Rect* r) {
    if (!r) {
        clipped_ = false;
        clip_ = PixelRect::canvas();
        return;
    }
    SDL_FRect f = toSdl(*r);
    clipped_ = true;
    clip_ = {int(std::floor(f.x)), int(std::floor(f.y)), int(std::ceil(f.w)), int(std::ceil(f.h))};
}

Painter::PictureFacts Painter::factsOf(const Pixels& px) {
    PictureFacts f;
    f.opaque = allOpaque(px);
    f.solid = f.opaque ? PixelRect{0, 0, px.width, px.height}
                       : solidPart(px.rgba.data(), px.width, px.height, px.width * 4);
    return f;
}

Painter::TexturePtr Painter::makeTexture(std::shared_ptr<const Pixels> px) {
    PictureFacts facts = factsOf(*px);
    return makeTexture(std::move(px), facts);
}

Painter::TexturePtr Painter::makeTexture(std::shared_ptr<const Pixels> px, PictureFacts facts) {
    auto t = std::make_shared<PaintTexture>();
    t->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                   px->width, px->height);
    if (!t->texture) return nullptr;
    SDL_UpdateTexture(t->texture, nullptr, px->rgba.data(), px->width * 4);
    SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t->texture, SDL_ScaleModeLinear);
    if (software_) {
        // The pixels stay at hand (a view on them, kept alive with the texture), for stretching
        // the picture once instead of every frame and for the tinted shortcut.
        t->source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px->rgba.data()),
                                                       px->width, px->height, 32, px->width * 4,
                                                       SDL_PIXELFORMAT_RGBA32);
        t->pixels = px;
    }
    t->id = newPaintTextureId();
    t->w = px->width;
    t->h = px->height;
    t->opaque = facts.opaque;
    t->solid = facts.solid;
    return t;
}

const Painter::TexturePtr& Painter::spriteTexture(const std::string& name) {
    auto it = spriteTextures_.find(name);
    if (it == spriteTextures_.end()) {
        std::shared_ptr<const Pixels> px = sprites_.picture(name);
        it = spriteTextures_.emplace(name, px ? makeTexture(std::move(px)) : nullptr).first;
    }
    return it->second;
}

const Painter::TexturePtr& Painter::circleTexture() {
    if (!circle_) {
        SpriteDef def;
        def.size = {1.28f, 1.28f};
        SpriteShape s;
        s.kind = SpriteShape::Kind::Circle;
        s.radius = 0.63f;
        s.hasFill = true;
        def.shapes.push_back(s);
        circle_ = makeTexture(std::make_shared<const Pixels>(rasteriseSprite(def)));
    }
    return circle_;
}

bool Painter::drawSprite(const std::string& name, const Rect& dst, const SpriteStyle& style) {
    SpriteStyle s = style;
    // Turned pictures are kept in steps of two degrees: one turned by less than a degree (a
    // shaken camera) is the picture as it stands, drawn the straight way.
    if (software_ && std::fabs(std::remainder(s.rotation, 360.0f)) < 1.0f) s.rotation = 0;
    const TexturePtr& t = spriteTexture(name);
    if (!t) return false;
    if (dst.w <= 0 || dst.h <= 0 || s.tint.a <= 0) return true;
    const int tw = t->w, th = t->h;
    const SpriteDef* def = sprites_.find(name);
    if (s.fill == FillMethod::Radial) {
        drawRadial(t, dst, s);
        return true;
    }
    float amount = clamp01(s.fillAmount);
    if (s.fill != FillMethod::None && amount <= 0) return true;
    if (s.sliced && def && def->border > 0 && s.fill == FillMethod::None) {
        drawSliced(t, def->border * def->pixelsPerUnit, dst, s);
        return true;
    }
    if (software_ && s.fill == FillMethod::None) {
        if (const SizedEntry* e = sizedSprite(name, dst)) {
            if (s.rotation != 0 && drawTurnedCached(e->pixels, dst, s)) return true;
            if (s.rotation == 0 && e->texture) {
                // Whole-pixel edges: side by side tiles meet without a seam, and a picture
                // painted at its size is copied straight.
                SDL_FRect f = toSdl(dst);
                float x0 = std::round(f.x), y0 = std::round(f.y);
                f = {x0, y0, std::round(f.x + f.w) - x0, std::round(f.y + f.h) - y0};
                int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
                if (flip == 0)
                    copy(e->texture, nullptr, f.x, f.y, f.w, f.h, s.tint);
                else
                    copyEx(e->texture, nullptr, f.x, f.y, f.w, f.h, s.tint, 0, nullptr, flip);
                return true;
            }
        }
    }
    PixelRect src{0, 0, tw, th};
    Rect d = dst;
    if (s.fill == FillMethod::Horizontal) {
        src.w = std::max(1, int(std::lround(tw * amount)));
        d.w = dst.w * amount;
        if (s.fillOrigin == 1) {
            src.x = tw - src.w;
            d.x = dst.x + dst.w - d.w;
        }
    } else if (s.fill == FillMethod::Vertical) {
        src.h = std::max(1, int(std::lround(th * amount)));
        d.h = dst.h * amount;
        if (s.fillOrigin == 1) {
            d.y = dst.y + dst.h - d.h;
        } else {
            src.y = th - src.h;
        }
    }
    SDL_FRect f = toSdl(d);
    int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
    if (s.rotation == 0 && flip == 0) {
        copy(t, &src, f.x, f.y, f.w, f.h, s.tint);
    } else if (s.rotation == 0) {
        copyEx(t, &src, f.x, f.y, f.w, f.h, s.tint, 0, nullptr, flip);
    } else {
        std::shared_ptr<const Pixels> px = software_ ? sprites_.picture(name) : nullptr;
        if (!px || !drawTurnedCached(px, d, s)) drawTurned(t, src, d, s);
    }
    return true;
}

const Painter::SizedEntry* Painter::sizedSprite(const std::string& name, const Rect& d) {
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
        if (!it->second.texture) pendingPixels_ += int64_t(w) * h;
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
        sized_[key].key = key;
        pendingPixels_ += int64_t(w) * h;
        auto out = std::make_shared<Pixels>();
        auto facts = std::make_shared<PictureFacts>();
        background_->post(
            [at, out, facts] {
                *out = rasteriseSprite(at);
                *facts = factsOf(*out);
            },
            [this, key, out, facts] {
                auto it = sized_.find(key);
                if (it == sized_.end() || it->second.texture) return;
                it->second.pixels = out;
                it->second.texture = makeTexture(out, *facts);
            });
        return nullptr;
    }
    SizedEntry e;
    e.pixels = std::make_shared<Pixels>(rasteriseSprite(at));
    e.texture = makeTexture(e.pixels);
    e.key = key;
    return &sized_.emplace(std::move(key), std::move(e)).first->second;
}

bool Painter::drawTurnedCached(const std::shared_ptr<const Pixels>& picture, const Rect& d,
                               const SpriteStyle& s) {
    // Turning is slow in software too, so turned sprites are kept turned, in steps of two
    // degrees; only for even scaling, where turning and scaling can be swapped.
    const Pixels& px = *picture;
    float kx = d.w / float(px.width), ky = d.h / float(px.height);
    if (std::fabs(kx - ky) > 0.02f * std::max(kx, ky)) return false;
    float a = std::fmod(s.rotation, 360.0f);
    if (a < 0) a += 360.0f;
    int bucket = int(std::lround(a / 2.0f)) % 180;
    Vec2 pivotPx{s.pivot.x * float(px.width), s.pivot.y * float(px.height)};
    const TurnedPictures::Turned& e =
        turned_->get(picture, bucket, s.flipX, s.flipY, pivotPx, frameNumber_,
                     [this](std::shared_ptr<const Pixels> out) { return makeTexture(out); });
    if (!e.texture) return false;
    Vec2 pivot{d.x + d.w * s.pivot.x, d.y + d.h * s.pivot.y};
    float ew = float(e.texture->w), eh = float(e.texture->h);
    Rect r{pivot.x - e.pivot.x * kx, pivot.y - e.pivot.y * kx, ew * kx, eh * kx};
    SDL_FRect f = toSdl(r);
    if (std::fabs(kx - 1.0f) < 0.01f) {  // whole pixels keep the copy straight
        f.x = std::round(f.x);
        f.y = std::round(f.y);
        f.w = ew;
        f.h = eh;
    }
    copy(e.texture, nullptr, f.x, f.y, f.w, f.h, s.tint);
    return true;
}

void Painter::drawTurned(const TexturePtr& t, const PixelRect& src, const Rect& d,
                         const SpriteStyle& s) {
    // A turned sprite is a textured quad: the software renderer draws it straight, where turning
    // a whole picture first would cost several times as much.
    Vec2 pivot{d.x + d.w * s.pivot.x, d.y + d.h * s.pivot.y};
    float tw = float(t->w), th = float(t->h);
    float u0 = float(src.x) / tw, u1 = float(src.x + src.w) / tw;
    float v0 = float(src.y) / th, v1 = float(src.y + src.h) / th;
    if (s.flipX) std::swap(u0, u1);
    if (s.flipY) std::swap(v0, v1);
    const Vec2 corners[4] = {
        {d.x, d.y + d.h}, {d.x + d.w, d.y + d.h}, {d.x + d.w, d.y}, {d.x, d.y}};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    PaintVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = vertex(toSdl(pivot + rotate(corners[i] - pivot, s.rotation)), s.tint, uv[i][0],
                      uv[i][1]);
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    geometry(t, v, 4, kIndices, 6);
}

void Painter::drawSliced(const TexturePtr& t, float borderPx, const Rect& dst,
                         const SpriteStyle& s) {
    // Corners keep their pixel size (shrunk only when the rectangle is smaller than two of them).
    const int tw = t->w, th = t->h;
    float b = std::min({borderPx, dst.w * 0.5f, dst.h * 0.5f});
    int sb = std::clamp(int(std::lround(borderPx)), 0, std::min(tw, th) / 2);
    int sx[4] = {0, sb, tw - sb, tw};
    int sy[4] = {0, sb, th - sb, th};
    SDL_FRect f = toSdl(dst);
    float dx[4] = {f.x, f.x + b, f.x + f.w - b, f.x + f.w};
    float dy[4] = {f.y, f.y + b, f.y + f.h - b, f.y + f.h};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            PixelRect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            float w = dx[col + 1] - dx[col], h = dy[row + 1] - dy[row];
            if (src.w <= 0 || src.h <= 0 || w <= 0 || h <= 0) continue;
            copy(t, &src, dx[col], dy[row], w, h, s.tint);
        }
}

void Painter::drawRadial(const TexturePtr& t, const Rect& dst, const SpriteStyle& s) {
    float amount = clamp01(s.fillAmount);
    if (amount <= 0) return;
    static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = kStart[std::clamp(s.fillOrigin, 0, 3)];
    float sweep = amount * 360.0f * (s.clockwise ? -1.0f : 1.0f);
    int steps = std::max(2, int(std::ceil(amount * 360.0f)));
    std::vector<PaintVertex> v;
    v.reserve(size_t(steps) + 2);
    auto add = [&](float u, float w) {  // u, w in 0..1 of the rectangle, w up
        v.push_back(vertex(toSdl(Vec2{dst.x + u * dst.w, dst.y + w * dst.h}), s.tint, u, 1 - w));
    };
    add(0.5f, 0.5f);
    for (int i = 0; i <= steps; ++i) {
        float a = (start + sweep * float(i) / float(steps)) * kDegToRad;
        float dx = std::cos(a), dy = std::sin(a);
        float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        add(0.5f + dx * k, 0.5f + dy * k);
    }
    std::vector<int> idx;
    idx.reserve(size_t(steps) * 3);
    for (int i = 1; i <= steps; ++i) idx.insert(idx.end(), {0, i, i + 1});
    geometry(t, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void Painter::drawCircle(Vec2 center, float radius, Color c) {
    if (radius <= 0 || c.a <= 0) return;
    const TexturePtr& t = circleTexture();
    SDL_FRect f = toSdl(Rect{center.x - radius, center.y - radius, radius * 2, radius * 2});
    copy(t, nullptr, f.x, f.y, f.w, f.h, c);
}

Vec2 Painter::measureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    return fonts_.measure(utf8, style.bold, FontBook::clampSize(style.size), int(wrapWidth));
}

void Painter::drawText(std::string_view utf8, const TextStyle& style, const Rect& box,
                       float rotation) {
    if (utf8.empty() || style.color.a <= 0) return;
    int wrap = style.wrap ? std::max(1, int(box.w)) : 0;
    TexturePtr e = text_->get(utf8, style, wrap, mayHold_);
    if (!e) return;
    float size = style.size;
    if (style.fit && wrap == 0 && e->w > 0 && e->h > 0) {
        // Rendered again at the whole size that fits, rather than squeezed: small text stays crisp.
        float k0 = size / float(FontBook::clampSize(size));
        float shrink = std::min(box.w / (float(e->w) * k0), box.h / (float(e->h) * k0));
        if (shrink < 1) {
            // Glyph widths do not scale quite linearly with the size: step down until it fits.
            TextStyle fitted = style;
            fitted.size = std::max(4.0f, std::floor(size * shrink));
            for (int tries = 0; tries < 4; ++tries) {
                TexturePtr small = text_->get(utf8, fitted, 0, mayHold_);
                if (!small) break;
                e = small;
                size = fitted.size;
                if ((float(e->w) <= box.w && float(e->h) <= box.h) || fitted.size <= 4) break;
                fitted.size -= 1;
            }
        }
    }
    // Text is rendered at whole font sizes; a fractional size is met by scaling the picture.
    float k = size / float(FontBook::clampSize(size));
    float w = float(e->w) * k, h = float(e->h) * k;
    float x = style.halign == HAlign::Left    ? box.x
              : style.halign == HAlign::Right ? box.x + box.w - w
                                              : box.x + (box.w - w) * 0.5f;
    float y = style.valign == VAlign::Top      ? box.y + box.h - h
              : style.valign == VAlign::Bottom ? box.y
                                               : box.y + (box.h - h) * 0.5f;
    if (textLog_ && rotation == 0)
        textLog_->push_back({std::string(utf8), box, Rect{x, y, w, h}, size});
    if (style.shadow.a > 0 && rotation == 0) {
        SDL_FRect sf = toSdl(Rect{x + style.shadowOffset.x, y + style.shadowOffset.y, w, h});
        copy(e, nullptr, sf.x, sf.y, sf.w, sf.h, style.shadow);
    }
    SDL_FRect f = toSdl(Rect{x, y, w, h});
    if (rotation == 0) {
        copy(e, nullptr, f.x, f.y, f.w, f.h, style.color);
    } else {
        SDL_FRect b = toSdl(box);
        Vec2 center{b.x + b.w * 0.5f - f.x, b.y + b.h * 0.5f - f.y};
        copyEx(e, nullptr, f.x, f.y, f.w, f.h, style.color, -rotation, &center, SDL_FLIP_NONE);
    }
}

}  // namespace vox
