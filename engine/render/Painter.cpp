// Canvas drawing: what to draw with, where. The pictures come from the picture caches, the
// draws are kept by the back end and put on the renderer at the frame's end.
#include "engine/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/FontBook.h"
#include "engine/render/FramePolicy.h"
#include "engine/render/PaintBackEnd.h"
#include "engine/render/PaintLayer.h"
#include "engine/render/PictureCaches.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/TurnPicture.h"
#include "engine/render/TurnedPictures.h"

namespace vox {

namespace {

PaintVertex vertex(SDL_FPoint p, Color c, float u, float v) {
    return {p.x, p.y, colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a), u, v};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, SpriteLibrary& sprites, FontBook& fonts, bool window)
    : sprites_(sprites),
      fonts_(fonts),
      backEnd_(std::make_unique<PaintBackEnd>(renderer, window)),
      pictures_(std::make_unique<PictureCaches>(*backEnd_, sprites, fonts)),
      policy_(std::make_unique<FramePolicy>()) {}

Painter::~Painter() {
    // The background thread stops first; every texture goes before the renderer the caller
    // destroys next.
    pictures_->stopBackground();
    layers_.clear();
    backEnd_->drop();
    pictures_.reset();
    backEnd_.reset();
}

void Painter::setShortcuts(bool on) {
    backEnd_->setShortcuts(on);
}

bool Painter::shortcuts() const {
    return backEnd_->shortcuts();
}

void Painter::invalidate() {
    backEnd_->invalidate();
}

void Painter::setPrepareInBackground(bool on) {
    pictures_->setPrepareInBackground(on);
}

size_t Painter::madeTextures() const {
    return backEnd_->madeTextures();
}

size_t Painter::spritePictures() const {
    return pictures_->spritePictures();
}

size_t Painter::stretchedPictures() const {
    return pictures_->stretchedPictures();
}

void Painter::finishBackground() {
    pictures_->finishBackground();
}

void Painter::setCanvasSurface(SDL_Surface* surface) {
    backEnd_->setCanvasSurface(surface);
}

void Painter::beginFrame(Color background) {
    // A layer not drawn in the last frame is over (the screen came to rest): let it go.
    ++frame_;
    std::erase_if(layers_, [&](const LayerSlot& l) { return l.frame + 1 < frame_; });
    inLayer_ = false;
    policy_->beginFrame();
    pictures_->beginFrame();
    backEnd_->beginFrame(background);
}

void Painter::prepare(const std::function<void(Painter&)>& draws) {
    const size_t kept = backEnd_->kept();
    const PictureCaches::Waiting waiting = pictures_->waiting();
    std::vector<DrawnText>* log = std::exchange(textLog_, nullptr);
    // New text only within the frame's budget, whatever the frame may do: the rest next time.
    preparing_ = true;
    draws(*this);
    preparing_ = false;
    textLog_ = log;
    backEnd_->dropAfter(kept);
    pictures_->setWaiting(waiting);
}

void Painter::beginLayer() {
    layerStart_ = backEnd_->kept();
    inLayer_ = true;
}

void Painter::endLayer(uint64_t key, Vec2 canvasPivot, float scale) {
    if (!inLayer_) return;
    inLayer_ = false;
    if (preparing_) return;  // dropped with the rest of the prepare
    const SDL_FPoint p = backEnd_->toSdl(canvasPivot * k_);
    const Vec2 pivot{p.x, p.y};
    if (!backEnd_->software()) {
        backEnd_->scaleAfter(layerStart_, pivot, scale);
        return;
    }
    if (policy_->wouldHold(pictures_->textRefused(), pictures_->pendingPixels())) {
        // The frame will not be shown (its text or pictures are still being made): the layer
        // is drawn when they are there.
        backEnd_->dropAfter(layerStart_);
        return;
    }
    PaintFrame drawn;
    backEnd_->takeAfter(layerStart_, drawn);
    PixelRect bounds;
    for (const PaintCommand& c : drawn.commands) bounds = bounds.unite(c.bounds);
    if (bounds.empty()) return;
    auto slot = std::find_if(layers_.begin(), layers_.end(),
                             [&](const LayerSlot& l) { return l.key == key; });
    if (slot == layers_.end()) slot = layers_.insert(layers_.end(), LayerSlot{key, 0, nullptr});
    if (!slot->layer || !(slot->layer->bounds() == bounds))
        slot->layer = std::make_unique<PaintLayer>(backEnd_->renderer(), bounds);
    slot->frame = frame_;
    if (!slot->layer->draw(drawn, backEnd_->shortcuts(), backEnd_->frameStats())) return;
    // Shown at whole pixels, stretched to that size by the layer: copied straight.
    const float x = pivot.x + (float(bounds.x) - pivot.x) * scale;
    const float y = pivot.y + (float(bounds.y) - pivot.y) * scale;
    const float x0 = std::round(x), y0 = std::round(y);
    const int w = int(std::round(x + float(bounds.w) * scale) - x0);
    const int h = int(std::round(y + float(bounds.h) * scale) - y0);
    TexturePtr picture = slot->layer->shown(w, h);
    if (!picture) return;
    ++layerDraws_;
    copy(picture, nullptr, x0, y0, float(picture->w), float(picture->h), Color::white());
}

void Painter::endFrame() {
    if (policy_->hold(pictures_->textRefused() || pictures_->pictureMissing(),
                      pictures_->pendingPixels())) {
        // Some text is still to be made, a picture let go is being made again, or much of the
        // frame waits for pictures being painted (a new scene): the window keeps showing the
        // last whole frame meanwhile.
        backEnd_->drop();
        return;
    }
    backEnd_->compose();
}

bool Painter::heldBack() const {
    return policy_->heldBack();
}

const std::vector<PixelRect>& Painter::drawnAreas() const {
    return backEnd_->drawnAreas();
}

const PaintStats& Painter::stats() const {
    return backEnd_->stats();
}

void Painter::setNewTextBudget(double ms) {
    pictures_->setNewTextBudget(ms);
}

void Painter::letGoUndrawnText() {
    pictures_->letGoUndrawnText();
}

size_t Painter::cachedTextCount() const {
    return pictures_->cachedTextCount();
}

void Painter::presentWindow() {
    backEnd_->present();
}

void Painter::setTarget(float k, int w, int h) {
    k_ = k;
    backEnd_->setTarget(k, w, h);
}

Rect Painter::scaled(const Rect& r) const {
    if (k_ == 1) return r;
    return {r.x * k_, r.y * k_, r.w * k_, r.h * k_};
}

void Painter::setClip(const Rect* r) {
    if (!r) {
        backEnd_->setClip(nullptr);
        return;
    }
    Rect at = scaled(*r);
    backEnd_->setClip(&at);
}

void Painter::fillRect(const Rect& r, Color c) {
    backEnd_->fill(scaled(r), c);
}

void Painter::copy(const TexturePtr& t, const PixelRect* src, float x, float y, float w, float h,
                   Color tint) {
    if (!t || !t->drawable()) return;
    PaintBackEnd& b = *backEnd_;
    PaintCommand& c = b.keepPicture(PaintCommand::Op::Copy, t, src, x, y, w, h, tint);
    // An opaque picture at full alpha replaces what it covers, blended or not.
    c.blend = !(b.shortcuts() && t->opaque && c.a == 255);
    if (b.shortcuts() && b.software()) {
        // SDL's own whole-pixel cut of the destination; stretched to exactly that, ahead, the
        // copy is straight. Only where no clip cuts it: a cut stretched copy samples elsewhere.
        PixelRect at{int(x), int(y), int(w), int(h)};
        int sw = src ? src->w : t->w, sh = src ? src->h : t->h;
        PixelRect seen = at.intersect(b.area());
        if ((at.w != sw || at.h != sh) && !seen.empty() &&
            (!b.clipped() || b.clip().intersect(b.area()).contains(seen))) {
            TexturePtr s = pictures_->stretched(t, src, at.w, at.h, seen.area());
            if (s) {
                c.texture = std::move(s);
                c.wholeSource = true;
                c.dx = float(at.x), c.dy = float(at.y), c.dw = float(at.w), c.dh = float(at.h);
            }
        }
    }
    b.seal(c);
}

bool Painter::drawSprite(const std::string& name, const Rect& canvasDst, const SpriteStyle& style) {
    SpriteStyle s = style;
    // Turned pictures are kept in steps of two degrees: one turned by less than a degree (a
    // shaken camera) is the picture as it stands, drawn the straight way.
    if (backEnd_->software() && std::fabs(std::remainder(s.rotation, 360.0f)) < 1.0f) s.rotation = 0;
    const SpriteDef* def = sprites_.find(name);
    if (!def) return false;
    const Rect dst = scaled(canvasDst);
    if (dst.w <= 0 || dst.h <= 0 || s.tint.a <= 0) return true;
    const bool sliced = s.sliced && def->border > 0 && s.fill == FillMethod::None;
    bool sizedComing = false;
    if (backEnd_->software() && s.fill == FillMethod::None && !sliced) {
        if (const PictureCaches::Sized* e = pictures_->sized(name, dst, &sizedComing)) {
            if (s.rotation != 0 && drawTurnedCached(e->pixels, dst, s)) return true;
            if (s.rotation == 0 && e->texture) {
                // Whole-pixel edges: side by side tiles meet without a seam, and a picture
                // painted at its size is copied straight.
                SDL_FRect f = backEnd_->toSdl(dst);
                float x0 = std::round(f.x), y0 = std::round(f.y);
                f = {x0, y0, std::round(f.x + f.w) - x0, std::round(f.y + f.h) - y0};
                int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
                if (flip == 0)
                    copy(e->texture, nullptr, f.x, f.y, f.w, f.h, s.tint);
                else if (TexturePtr m = mirrored(e->texture, flip, f.w, f.h))
                    copy(m, nullptr, f.x, f.y, f.w, f.h, s.tint);
                else
                    backEnd_->copyEx(e->texture, nullptr, f.x, f.y, f.w, f.h, s.tint, 0, nullptr, flip);
                return true;
            }
        }
    }
    // The picture at its own resolution, for the draws no copy painted at their size serves (one
    // that no such draw has needed for a while is let go, and made again: see PictureCaches).
    bool coming = false;
    const TexturePtr& t = pictures_->sprite(name, &coming, !sizedComing);
    if (!t) return coming;  // being rasterised again: this frame waits for it
    const int tw = t->w, th = t->h;
    if (s.fill == FillMethod::Radial) {
        drawRadial(t, dst, s);
        return true;
    }
    float amount = clamp01(s.fillAmount);
    if (s.fill != FillMethod::None && amount <= 0) return true;
    if (sliced) {
        drawSliced(t, def->border * def->pixelsPerUnit, dst, s);
        return true;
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
    SDL_FRect f = backEnd_->toSdl(d);
    int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
    if (s.rotation == 0 && flip == 0) {
        copy(t, &src, f.x, f.y, f.w, f.h, s.tint);
    } else if (s.rotation == 0) {
        backEnd_->copyEx(t, &src, f.x, f.y, f.w, f.h, s.tint, 0, nullptr, flip);
    } else {
        std::shared_ptr<const Pixels> px = backEnd_->software() ? t->pixels : nullptr;
        if (!px || !drawTurnedCached(px, d, s)) drawTurned(t, src, d, s);
    }
    return true;
}

Painter::TexturePtr Painter::mirrored(const TexturePtr& t, int flip, float w, float h) {
    // SDL's software renderer mirrors a picture into a new surface at every draw, then blits that
    // as it blits any picture: mirrored once and kept, the copy is the same blit.
    if (!backEnd_->shortcuts() || !backEnd_->software() || !t->pixels || flip < 1 || flip > 3 ||
        w != float(t->w) || h != float(t->h))
        return nullptr;
    TexturePtr& m = t->mirrored[flip - 1];
    if (!m)
        m = backEnd_->makeTexture(std::make_shared<const Pixels>(mirrorPixels(
            *t->pixels, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0)));
    return m;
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
    // At its own size the copy is kept to its visible rectangle, placed whole pixels in from
    // where the whole copy would stand; scaled, the whole copy is stretched, as it samples.
    const bool straight = std::fabs(kx - 1.0f) < 0.01f;
    const TurnedPictures::Turned& e =
        pictures_->turned(picture, bucket, s.flipX, s.flipY, pivotPx, !straight);
    const TexturePtr& t = straight ? e.texture : e.whole;
    if (!t) return false;
    Vec2 pivot{d.x + d.w * s.pivot.x, d.y + d.h * s.pivot.y};
    float ew = float(e.width), eh = float(e.height);
    Rect r{pivot.x - e.pivot.x * kx, pivot.y - e.pivot.y * kx, ew * kx, eh * kx};
    SDL_FRect f = backEnd_->toSdl(r);
    if (straight) {  // whole pixels keep the copy straight
        f.x = std::round(f.x) + float(e.left);
        f.y = std::round(f.y) + float(e.top);
        f.w = float(t->w);
        f.h = float(t->h);
    }
    copy(t, nullptr, f.x, f.y, f.w, f.h, s.tint);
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
        v[i] = vertex(backEnd_->toSdl(pivot + rotate(corners[i] - pivot, s.rotation)), s.tint, uv[i][0],
                      uv[i][1]);
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    backEnd_->geometry(t, v, 4, kIndices, 6);
}

void Painter::drawSliced(const TexturePtr& t, float borderPx, const Rect& dst,
                         const SpriteStyle& s) {
    // Corners keep their pixel size (shrunk only when the rectangle is smaller than two of them).
    const int tw = t->w, th = t->h;
    float b = std::min({borderPx * k_, dst.w * 0.5f, dst.h * 0.5f});
    int sb = std::clamp(int(std::lround(borderPx)), 0, std::min(tw, th) / 2);
    int sx[4] = {0, sb, tw - sb, tw};
    int sy[4] = {0, sb, th - sb, th};
    SDL_FRect f = backEnd_->toSdl(dst);
    float dx[4] = {f.x, f.x + b, f.x + f.w - b, f.x + f.w};
    float dy[4] = {f.y, f.y + b, f.y + f.h - b, f.y + f.h};
    if (k_ != 1) {
        // Scaled to a window, the edges fall between pixels: whole ones, so the nine pieces
        // meet without a seam.
        for (float& e : dx) e = std::round(e);
        for (float& e : dy) e = std::round(e);
    }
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
        v.push_back(vertex(backEnd_->toSdl(Vec2{dst.x + u * dst.w, dst.y + w * dst.h}), s.tint, u, 1 - w));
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
    backEnd_->geometry(t, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void Painter::drawCircle(Vec2 canvasCenter, float canvasRadius, Color c) {
    if (canvasRadius <= 0 || c.a <= 0) return;
    const Vec2 center = k_ == 1 ? canvasCenter : canvasCenter * k_;
    const float radius = canvasRadius * k_;
    const TexturePtr& t = pictures_->circle();
    SDL_FRect f = backEnd_->toSdl(Rect{center.x - radius, center.y - radius, radius * 2, radius * 2});
    copy(t, nullptr, f.x, f.y, f.w, f.h, c);
}

Vec2 Painter::measureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    return fonts_.measure(utf8, style.bold, FontBook::clampSize(style.size), int(wrapWidth));
}

void Painter::drawText(std::string_view utf8, const TextStyle& canvasStyle, const Rect& canvasBox,
                       float rotation) {
    if (utf8.empty() || canvasStyle.color.a <= 0) return;
    // Drawn at the target's own size: the letters are rendered at that size, not scaled to it.
    const Rect box = scaled(canvasBox);
    TextStyle style = canvasStyle;
    if (k_ != 1) {
        style.size *= k_;
        style.shadowOffset = style.shadowOffset * k_;
    }
    int wrap = style.wrap ? std::max(1, int(box.w)) : 0;
    TexturePtr e = pictures_->text(utf8, style, wrap, preparing_ || policy_->mayHold());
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
                TexturePtr small = pictures_->text(utf8, fitted, 0, preparing_ || policy_->mayHold());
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
        textLog_->push_back({std::string(utf8), canvasBox, Rect{x / k_, y / k_, w / k_, h / k_},
                             size / k_});
    if (style.shadow.a > 0 && rotation == 0) {
        SDL_FRect sf = backEnd_->toSdl(Rect{x + style.shadowOffset.x, y + style.shadowOffset.y, w, h});
        copy(e, nullptr, sf.x, sf.y, sf.w, sf.h, style.shadow);
    }
    SDL_FRect f = backEnd_->toSdl(Rect{x, y, w, h});
    if (rotation == 0) {
        copy(e, nullptr, f.x, f.y, f.w, f.h, style.color);
    } else {
        SDL_FRect b = backEnd_->toSdl(box);
        Vec2 center{b.x + b.w * 0.5f - f.x, b.y + b.h * 0.5f - f.y};
        backEnd_->copyEx(e, nullptr, f.x, f.y, f.w, f.h, style.color, -rotation, &center, SDL_FLIP_NONE);
    }
}

}  // namespace vox
