// Canvas drawing over SDL_Renderer.
#include "engine/render/Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/FontBook.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRaster.h"

namespace vox {

namespace {

constexpr size_t kMaxCachedText = 4096;
constexpr uint64_t kTextKeepFrames = 120;

Uint8 byte(float v) {
    return Uint8(std::lround(clamp01(v) * 255.0f));
}
SDL_Color sdlColor(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Canvas rectangles (y up) to SDL's (y down).
SDL_FRect toSdl(const Rect& r) {
    return {r.x, float(kCanvasHeight) - (r.y + r.h), r.w, r.h};
}
SDL_FPoint toSdl(Vec2 p) {
    return {p.x, float(kCanvasHeight) - p.y};
}

void tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

SDL_Texture* makeTexture(SDL_Renderer* r, const Pixels& px) {
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.rgba.data(), px.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// A picture turned by `degrees` (counter-clockwise) and flipped, sampled bilinearly. `pivot` is
// a point of the source (pixels from the bottom left); `pivotOut` is where it lands in the result.
Pixels turnPixels(const Pixels& in, float degrees, bool flipX, bool flipY, Vec2 pivot,
                  Vec2& pivotOut) {
    float c = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
    float w = float(in.width), h = float(in.height);
    Pixels out;
    out.width = int(std::ceil(std::fabs(w * c) + std::fabs(h * sn))) + 2;
    out.height = int(std::ceil(std::fabs(w * sn) + std::fabs(h * c))) + 2;
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    Vec2 cin{w * 0.5f, h * 0.5f}, cout{float(out.width) * 0.5f, float(out.height) * 0.5f};
    Vec2 p = pivot - cin;
    if (flipX) p.x = -p.x;
    if (flipY) p.y = -p.y;
    pivotOut = cout + rotate(p, degrees);
    auto sample = [&](int x, int y, int k) -> float {
        if (x < 0 || y < 0 || x >= in.width || y >= in.height) return 0.0f;
        const uint8_t* q = &in.rgba[(size_t(y) * size_t(in.width) + size_t(x)) * 4];
        return k == 3 ? q[3] / 255.0f : q[k] / 255.0f * (q[3] / 255.0f);  // premultiplied
    };
    for (int oy = 0; oy < out.height; ++oy)
        for (int ox = 0; ox < out.width; ++ox) {
            // Output pixel centre, y up from the bottom, back into the source.
            Vec2 o{float(ox) + 0.5f - cout.x, float(out.height - oy) - 0.5f - cout.y};
            Vec2 q = rotate(o, -degrees);
            if (flipX) q.x = -q.x;
            if (flipY) q.y = -q.y;
            float sx = q.x + cin.x - 0.5f, syUp = q.y + cin.y - 0.5f;
            float sy = h - 1.0f - syUp;  // source rows run top to bottom
            int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            float fx = sx - float(x0), fy = sy - float(y0);
            float acc[4];
            for (int k = 0; k < 4; ++k)
                acc[k] = lerp(lerp(sample(x0, y0, k), sample(x0 + 1, y0, k), fx),
                              lerp(sample(x0, y0 + 1, k), sample(x0 + 1, y0 + 1, k), fx), fy);
            uint8_t* dst = &out.rgba[(size_t(oy) * size_t(out.width) + size_t(ox)) * 4];
            float un = acc[3] > 1e-6f ? 1.0f / acc[3] : 0.0f;
            for (int k = 0; k < 3; ++k)
                dst[k] = uint8_t(std::lround(clamp01(acc[k] * un) * 255.0f));
            dst[3] = uint8_t(std::lround(clamp01(acc[3]) * 255.0f));
        }
    return out;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, SpriteLibrary& sprites, FontBook& fonts)
    : renderer_(renderer), sprites_(sprites), fonts_(fonts) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() {
    for (auto& [_, e] : spriteTextures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [_, e] : text_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [_, e] : turned_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    clearSized();
    if (circle_) SDL_DestroyTexture(circle_);
}

void Painter::beginFrame(Color background) {
    ++frame_;
    if (frame_ % 60 == 0 || text_.size() > kMaxCachedText) {
        for (auto it = text_.begin(); it != text_.end();) {
            bool stale =
                it->second.lastUsed + kTextKeepFrames < frame_ || text_.size() > kMaxCachedText;
            if (stale) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = text_.erase(it);
            } else {
                ++it;
            }
        }
    }
    setClip(nullptr);
    SDL_Color c = sdlColor(background);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

void Painter::fillRect(const Rect& r, Color c) {
    SDL_Color k = sdlColor(c);
    if (k.a == 0) return;
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    SDL_FRect f = toSdl(r);
    SDL_RenderFillRectF(renderer_, &f);
}

void Painter::setClip(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_FRect f = toSdl(*r);
    SDL_Rect i{int(std::floor(f.x)), int(std::floor(f.y)), int(std::ceil(f.w)),
               int(std::ceil(f.h))};
    SDL_RenderSetClipRect(renderer_, &i);
}

SDL_Texture* Painter::spriteTexture(const std::string& name, int& w, int& h) {
    auto it = spriteTextures_.find(name);
    if (it == spriteTextures_.end()) {
        SpriteEntry e;
        if (const Pixels* px = sprites_.pixels(name)) {
            e.texture = makeTexture(renderer_, *px);
            e.w = px->width;
            e.h = px->height;
        }
        it = spriteTextures_.emplace(name, e).first;
    }
    w = it->second.w;
    h = it->second.h;
    return it->second.texture;
}

SDL_Texture* Painter::circleTexture() {
    if (!circle_) {
        SpriteDef def;
        def.size = {1.28f, 1.28f};
        SpriteShape s;
        s.kind = SpriteShape::Kind::Circle;
        s.radius = 0.63f;
        s.hasFill = true;
        def.shapes.push_back(s);
        circle_ = makeTexture(renderer_, rasteriseSprite(def));
    }
    return circle_;
}

bool Painter::drawSprite(const std::string& name, const Rect& dst, const SpriteStyle& s) {
    int tw = 0, th = 0;
    SDL_Texture* t = spriteTexture(name, tw, th);
    if (!t) return false;
    if (dst.w <= 0 || dst.h <= 0 || s.tint.a <= 0) return true;
    tint(t, s.tint);
    const SpriteDef* def = sprites_.find(name);
    if (s.fill == FillMethod::Radial) {
        drawRadial(t, dst, s);
        return true;
    }
    float amount = clamp01(s.fillAmount);
    if (s.fill != FillMethod::None && amount <= 0) return true;
    if (s.sliced && def && def->border > 0 && s.fill == FillMethod::None) {
        drawSliced(t, tw, th, def->border * def->pixelsPerUnit, dst, s);
        return true;
    }
    if (software_ && s.fill == FillMethod::None) {
        if (const SizedEntry* e = sizedSprite(name, dst)) {
            if (s.rotation != 0 && drawTurnedCached(e->key, *e->pixels, dst, s)) return true;
            if (s.rotation == 0 && e->texture) {
                tint(e->texture, s.tint);
                // Whole-pixel edges: side by side tiles meet without a seam, and a picture
                // painted at its size is copied straight.
                SDL_FRect f = toSdl(dst);
                float x0 = std::round(f.x), y0 = std::round(f.y);
                f = {x0, y0, std::round(f.x + f.w) - x0, std::round(f.y + f.h) - y0};
                int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
                if (flip == 0)
                    SDL_RenderCopyF(renderer_, e->texture, nullptr, &f);
                else
                    SDL_RenderCopyExF(renderer_, e->texture, nullptr, &f, 0, nullptr,
                                      SDL_RendererFlip(flip));
                return true;
            }
        }
    }
    SDL_Rect src{0, 0, tw, th};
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
        SDL_RenderCopyF(renderer_, t, &src, &f);
    } else if (s.rotation == 0) {
        SDL_RenderCopyExF(renderer_, t, &src, &f, 0, nullptr, SDL_RendererFlip(flip));
    } else {
        const Pixels* px = software_ ? sprites_.pixels(name) : nullptr;
        if (!px || !drawTurnedCached(name, *px, d, s)) drawTurned(t, tw, th, src, d, s);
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
    if (auto it = sized_.find(key); it != sized_.end()) return &it->second;
    int& count = sizesOf_[name];
    if (count >= 6) return nullptr;
    if (sized_.size() >= 1024) clearSized();
    ++count;
    SpriteDef at = *def;
    at.pixelsPerUnit = kx;
    SizedEntry e;
    e.pixels = std::make_shared<Pixels>(rasteriseSprite(at));
    e.texture = makeTexture(renderer_, *e.pixels);
    e.key = key;
    return &sized_.emplace(std::move(key), std::move(e)).first->second;
}

void Painter::clearSized() {
    for (auto& [_, e] : sized_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    sized_.clear();
    sizesOf_.clear();
}

bool Painter::drawTurnedCached(const std::string& key, const Pixels& px, const Rect& d,
                               const SpriteStyle& s) {
    // Turning is slow in software too, so turned sprites are kept turned, in steps of two
    // degrees; only for even scaling, where turning and scaling can be swapped.
    float kx = d.w / float(px.width), ky = d.h / float(px.height);
    if (std::fabs(kx - ky) > 0.02f * std::max(kx, ky)) return false;
    float a = std::fmod(s.rotation, 360.0f);
    if (a < 0) a += 360.0f;
    int bucket = int(std::lround(a / 2.0f)) % 180;
    std::string tkey = key;
    tkey += '@';
    tkey += std::to_string(bucket);
    tkey += s.flipX ? 'x' : '-';
    tkey += s.flipY ? 'y' : '-';
    auto it = turned_.find(tkey);
    if (it == turned_.end()) {
        if (turned_.size() > 2048) {
            for (auto& [_, e] : turned_)
                if (e.texture) SDL_DestroyTexture(e.texture);
            turned_.clear();
        }
        Vec2 pivotPx{s.pivot.x * float(px.width), s.pivot.y * float(px.height)};
        TurnedEntry e;
        Pixels out = turnPixels(px, float(bucket) * 2.0f, s.flipX, s.flipY, pivotPx, e.pivot);
        e.texture = makeTexture(renderer_, out);
        e.w = out.width;
        e.h = out.height;
        it = turned_.emplace(std::move(tkey), e).first;
    }
    const TurnedEntry& e = it->second;
    if (!e.texture) return false;
    tint(e.texture, s.tint);
    Vec2 pivot{d.x + d.w * s.pivot.x, d.y + d.h * s.pivot.y};
    Rect r{pivot.x - e.pivot.x * kx, pivot.y - e.pivot.y * kx, float(e.w) * kx, float(e.h) * kx};
    SDL_FRect f = toSdl(r);
    if (std::fabs(kx - 1.0f) < 0.01f) {  // whole pixels keep the copy straight
        f.x = std::round(f.x);
        f.y = std::round(f.y);
        f.w = float(e.w);
        f.h = float(e.h);
    }
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &f);
    return true;
}

void Painter::drawTurned(SDL_Texture* t, int tw, int th, const SDL_Rect& src, const Rect& d,
                         const SpriteStyle& s) {
    // A turned sprite is a textured quad: the software renderer draws it straight, where turning
    // a whole picture first would cost several times as much.
    Vec2 pivot{d.x + d.w * s.pivot.x, d.y + d.h * s.pivot.y};
    float u0 = float(src.x) / float(tw), u1 = float(src.x + src.w) / float(tw);
    float v0 = float(src.y) / float(th), v1 = float(src.y + src.h) / float(th);
    if (s.flipX) std::swap(u0, u1);
    if (s.flipY) std::swap(v0, v1);
    const Vec2 corners[4] = {
        {d.x, d.y + d.h}, {d.x + d.w, d.y + d.h}, {d.x + d.w, d.y}, {d.x, d.y}};
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Color c = sdlColor(s.tint);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{toSdl(pivot + rotate(corners[i] - pivot, s.rotation)), c, uv[i]};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderGeometry(renderer_, t, v, 4, kIndices, 6);
}

void Painter::drawSliced(SDL_Texture* t, int tw, int th, float borderPx, const Rect& dst,
                         const SpriteStyle&) {
    // Corners keep their pixel size (shrunk only when the rectangle is smaller than two of them).
    float b = std::min({borderPx, dst.w * 0.5f, dst.h * 0.5f});
    int sb = std::clamp(int(std::lround(borderPx)), 0, std::min(tw, th) / 2);
    int sx[4] = {0, sb, tw - sb, tw};
    int sy[4] = {0, sb, th - sb, th};
    SDL_FRect f = toSdl(dst);
    float dx[4] = {f.x, f.x + b, f.x + f.w - b, f.x + f.w};
    float dy[4] = {f.y, f.y + b, f.y + f.h - b, f.y + f.h};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            SDL_RenderCopyF(renderer_, t, &src, &d);
        }
}

void Painter::drawRadial(SDL_Texture* t, const Rect& dst, const SpriteStyle& s) {
    float amount = clamp01(s.fillAmount);
    if (amount <= 0) return;
    static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = kStart[std::clamp(s.fillOrigin, 0, 3)];
    float sweep = amount * 360.0f * (s.clockwise ? -1.0f : 1.0f);
    int steps = std::max(2, int(std::ceil(amount * 360.0f)));
    SDL_Color c = sdlColor(s.tint);
    std::vector<SDL_Vertex> v;
    v.reserve(size_t(steps) + 2);
    auto vertex = [&](float u, float w) {  // u, w in 0..1 of the rectangle, w up
        SDL_FPoint p = toSdl(Vec2{dst.x + u * dst.w, dst.y + w * dst.h});
        v.push_back(SDL_Vertex{p, c, SDL_FPoint{u, 1.0f - w}});
    };
    vertex(0.5f, 0.5f);
    for (int i = 0; i <= steps; ++i) {
        float a = (start + sweep * float(i) / float(steps)) * kDegToRad;
        float dx = std::cos(a), dy = std::sin(a);
        float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        vertex(0.5f + dx * k, 0.5f + dy * k);
    }
    std::vector<int> idx;
    idx.reserve(size_t(steps) * 3);
    for (int i = 1; i <= steps; ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderGeometry(renderer_, t, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void Painter::drawCircle(Vec2 center, float radius, Color c) {
    if (radius <= 0 || c.a <= 0) return;
    SDL_Texture* t = circleTexture();
    if (!t) return;
    tint(t, c);
    SDL_FRect f = toSdl(Rect{center.x - radius, center.y - radius, radius * 2, radius * 2});
    SDL_RenderCopyF(renderer_, t, nullptr, &f);
}

const Painter::TextEntry* Painter::textTexture(std::string_view utf8, const TextStyle& style,
                                               int wrap) {
    int px = FontBook::clampSize(style.size);
    std::string key;
    key.reserve(utf8.size() + 24);
    key += style.bold ? 'b' : 'r';
    key += std::to_string(px);
    key += '|';
    key += std::to_string(wrap);
    key += '|';
    key += char('0' + int(style.halign));
    key.append(utf8.data(), utf8.size());
    auto it = text_.find(key);
    if (it == text_.end()) {
        TextEntry e;
        if (TTF_Font* f = fonts_.font(style.bold, px)) {
            std::string s(utf8);
            SDL_Surface* surf = nullptr;
            if (wrap > 0 || s.find('\n') != std::string::npos) {
                TTF_SetFontWrappedAlign(f, style.halign == HAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                           : style.halign == HAlign::Right
                                               ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
                surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                      Uint32(wrap));
            } else {
                surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
            }
            if (surf) {
                e.texture = SDL_CreateTextureFromSurface(renderer_, surf);
                e.w = surf->w;
                e.h = surf->h;
                SDL_FreeSurface(surf);
                if (e.texture) {
                    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
                }
            }
        }
        it = text_.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

Vec2 Painter::measureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    return fonts_.measure(utf8, style.bold, FontBook::clampSize(style.size), int(wrapWidth));
}

void Painter::drawText(std::string_view utf8, const TextStyle& style, const Rect& box,
                       float rotation) {
    if (utf8.empty() || style.color.a <= 0) return;
    int wrap = style.wrap ? std::max(1, int(box.w)) : 0;
    const TextEntry* e = textTexture(utf8, style, wrap);
    if (!e || !e->texture) return;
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
                const TextEntry* small = textTexture(utf8, fitted, 0);
                if (!small || !small->texture) break;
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
    if (style.shadow.a > 0 && rotation == 0) {
        tint(e->texture, style.shadow);
        SDL_FRect sf = toSdl(Rect{x + style.shadowOffset.x, y + style.shadowOffset.y, w, h});
        SDL_RenderCopyF(renderer_, e->texture, nullptr, &sf);
    }
    tint(e->texture, style.color);
    SDL_FRect f = toSdl(Rect{x, y, w, h});
    if (rotation == 0) {
        SDL_RenderCopyF(renderer_, e->texture, nullptr, &f);
    } else {
        SDL_FRect b = toSdl(box);
        SDL_FPoint center{b.x + b.w * 0.5f - f.x, b.y + b.h * 0.5f - f.y};
        SDL_RenderCopyExF(renderer_, e->texture, nullptr, &f, -double(rotation), &center,
                          SDL_FLIP_NONE);
    }
}

}  // namespace vox
