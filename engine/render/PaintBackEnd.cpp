// The kept draws of a frame over SDL_Renderer, and the textures they use.
#include "engine/render/PaintBackEnd.h"

#include <SDL.h>

#include <algorithm>

#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/render/FrameComposer.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/StretchCache.h"

namespace vox {

namespace {

// Looks at every fourth byte from the first alpha on, and stops at the first one below 255. A
// picture without pixels counts as opaque.
bool allOpaque(const Pixels& px) {
    for (size_t i = 3; i < px.rgba.size(); i += 4)
        if (px.rgba[i] != 255) return false;
    return true;
}

}  // namespace

// Clamped before scaling so the result fits a byte, and rounded rather than cut off: 0.5 gives
// 127.5, which becomes 128.
uint8_t colorByte(float v) {
    return Uint8(std::lround(clamp01(v) * 255.0f));
}

PaintBackEnd::PaintBackEnd(SDL_Renderer* renderer, bool window)
    : renderer_(renderer), height_(float(kCanvasHeight)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // A renderer that cannot be asked counts as not software, so makeTexture() then uploads
    // pictures as SDL textures.
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    composer_ = std::make_unique<FrameComposer>(renderer_, software_, window);
    composer_->setRetained(shortcuts_);
}

// The kept draws hold shared textures, which may be destroyed with them, so the renderer must
// still exist here. It is not owned and is left for its maker to destroy.
PaintBackEnd::~PaintBackEnd() {
    frame_.clear();
    composer_.reset();
}

// The flag acts in two places: here in fill(), which may skip blending, and in the composer as its
// retained mode.
void PaintBackEnd::setShortcuts(bool on) {
    shortcuts_ = on;
    composer_->setRetained(on);
}

void PaintBackEnd::invalidate() {
    composer_->invalidate();
}

void PaintBackEnd::setCanvasSurface(SDL_Surface* surface) {
    composer_->setSurface(surface);
    composer_->invalidate();
}

void PaintBackEnd::setTarget(float k, int w, int h) {
    // Taken from `k`, not from `h`, because toSdl() flips about the canvas's own height: with a
    // canvas 1080 high and k = 0.5, height_ is 540 whatever the target's height.
    height_ = float(kCanvasHeight) * k;
    composer_->setArea(w, h);
    clip_ = composer_->area();
}

const PixelRect& PaintBackEnd::area() const {
    return composer_->area();
}

SDL_FRect PaintBackEnd::toSdl(const Rect& r) const {
    // SDL wants the top edge, which with y up is r.y + r.h. At a height of 1080, a rectangle at y
    // = 100 and 50 high starts at 930.
    return {r.x, height_ - (r.y + r.h), r.w, r.h};
}

SDL_FPoint PaintBackEnd::toSdl(Vec2 p) const {
    return {p.x, height_ - p.y};
}

// An opaque picture is solid and visible all over, so both scans are skipped. Otherwise `solid`
// has to be found first, since the search for further solid parts leaves out what it already
// covers.
PaintBackEnd::PictureFacts PaintBackEnd::factsOf(const Pixels& px) {
    PictureFacts f;
    f.opaque = allOpaque(px);
    f.solid = f.opaque ? PixelRect{0, 0, px.width, px.height}
                       : solidPart(px.rgba.data(), px.width, px.height, px.width * 4);
    f.visible = f.opaque ? PixelRect{0, 0, px.width, px.height}
                         : visiblePart(px.rgba.data(), px.width, px.height, px.width * 4);
    if (!f.opaque)
        moreSolidParts(px.rgba.data(), px.width, px.height, px.width * 4, f.solid, f.moreSolid,
                       PaintTexture::kMoreSolid);
    return f;
}

PaintBackEnd::TexturePtr PaintBackEnd::makeTexture(std::shared_ptr<const Pixels> px) {
    PictureFacts facts = factsOf(*px);
    return makeTexture(std::move(px), facts);
}

PaintBackEnd::TexturePtr PaintBackEnd::makeTexture(std::shared_ptr<const Pixels> px,
                                                   PictureFacts facts) {
    auto t = std::make_shared<PaintTexture>();
    if (software_) {
        // The picture's own pixels, kept once (a view on them, kept alive with the texture):
        // blitted from, stretched from once instead of every frame, blended from by the tinted
        // shortcut; SDL's copy of them is made only for a draw SDL must draw itself.
        t->source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px->rgba.data()),
                                                       px->width, px->height, 32, px->width * 4,
                                                       SDL_PIXELFORMAT_RGBA32);
        // Callers must expect null when SDL refuses the picture. copyEx() draws nothing for a null
        // texture.
        if (!t->source) return nullptr;
        t->pixels = px;
        // Remembered so that sdlTexture() can make SDL's copy later, on the same renderer.
        t->maker = renderer_;
    } else {
        t->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STATIC, px->width, px->height);
        if (!t->texture) return nullptr;
        SDL_UpdateTexture(t->texture, nullptr, px->rgba.data(), px->width * 4);
        SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t->texture, SDL_ScaleModeLinear);
    }
    // PaintFrame::same() compares pictures by this id and not by their pixels, so a changed
    // picture needs a new texture.
    t->id = newPaintTextureId();
    t->w = px->width;
    t->h = px->height;
    t->opaque = facts.opaque;
    t->solid = facts.solid;
    for (int k = 0; k < PaintTexture::kMoreSolid; ++k) t->moreSolid[k] = facts.moreSolid[k];
    t->framed = true;
    t->visible = facts.visible;
    return t;
}

void PaintBackEnd::beginFrame(Color background) {
    stats_ = {};
    frame_.clear();
    // The clip left over from the last frame has to go before the Clear is kept, because keep()
    // copies the clip in force into each draw.
    setClip(nullptr);
    PaintCommand& c = keep(PaintCommand::Op::Clear);
    c.r = colorByte(background.r), c.g = colorByte(background.g), c.b = colorByte(background.b);
    c.a = 255;
    c.blend = false;
    seal(c);
}

// The reference points into frame_.commands and may dangle once another draw is kept, so a draw is
// filled in and sealed before the next one is begun.
PaintCommand& PaintBackEnd::keep(PaintCommand::Op op) {
    PaintCommand& c = frame_.commands.emplace_back();
    c.op = op;
    c.clipped = clipped_;
    c.clip = clip_;
    return c;
}

// The place is taken as it comes, already in SDL's pixels with y down; unlike fill(), nothing is
// flipped here. A null `src` is marked by wholeSource, and c.src then means nothing.
PaintCommand& PaintBackEnd::keepPicture(PaintCommand::Op op, const TexturePtr& t, const PixelRect* src,
                                        float x, float y, float w, float h, Color tint) {
    PaintCommand& c = keep(op);
    c.texture = t;
    c.wholeSource = src == nullptr;
    if (src) c.src = *src;
    c.dx = x, c.dy = y, c.dw = w, c.dh = h;
    c.r = colorByte(tint.r), c.g = colorByte(tint.g), c.b = colorByte(tint.b);
    c.a = colorByte(tint.a);
    return c;
}

// Comes last for each draw: the composer is handed the finished command together with the frame
// that holds its vertices. A draw changed afterwards is sealed again, as scaleAfter() does.
void PaintBackEnd::seal(PaintCommand& c) {
    composer_->seal(c, frame_);
}

void PaintBackEnd::setClip(const Rect* r) {
    if (!r) {
        clipped_ = false;
        clip_ = composer_->area();
        return;
    }
    SDL_FRect f = toSdl(*r);
    clipped_ = true;
    clip_ = {int(std::floor(f.x)), int(std::floor(f.y)), int(std::ceil(f.w)), int(std::ceil(f.h))};
}

void PaintBackEnd::fill(const Rect& r, Color col) {
    SDL_Color k{colorByte(col.r), colorByte(col.g), colorByte(col.b), colorByte(col.a)};
    // Tested after rounding to a byte, so an alpha of 0.001 (0.255 of 255) already keeps no draw
    // at all.
    if (k.a == 0) return;
    SDL_FRect f = toSdl(r);
    PaintCommand& c = keep(PaintCommand::Op::Fill);
    c.r = k.r, c.g = k.g, c.b = k.b, c.a = k.a;
    // Blending a fully opaque colour gives that colour: the same pixels, without the blending.
    c.blend = !(shortcuts_ && k.a == 255);
    c.dx = f.x, c.dy = f.y, c.dw = f.w, c.dh = f.h;
    seal(c);
}

void PaintBackEnd::copyEx(const TexturePtr& t, const PixelRect* src, float x, float y, float w,
                          float h, Color tint, float angle, const Vec2* center, int flip) {
    if (!t || !t->drawable()) return;
    PaintCommand& c = keepPicture(PaintCommand::Op::CopyEx, t, src, x, y, w, h, tint);
    c.angle = angle;
    // Says whether cx and cy were given, since a centre of 0, 0 is a real one: the destination's
    // corner.
    c.hasCenter = center != nullptr;
    if (center) c.cx = center->x, c.cy = center->y;
    c.flip = uint8_t(flip);
    seal(c);
}

// The caller's arrays are copied to the end of the frame's shared ones, so they need not outlive
// the call. Indices are copied unchanged and so count from the draw's own first vertex, not from
// the start of frame_.vertices.
void PaintBackEnd::geometry(const TexturePtr& t, const PaintVertex* v, int nv, const int* idx,
                            int ni) {
    PaintCommand& c = keep(PaintCommand::Op::Geometry);
    c.texture = t;
    c.firstVertex = uint32_t(frame_.vertices.size());
    c.vertexCount = uint32_t(nv);
    c.firstIndex = uint32_t(frame_.indices.size());
    c.indexCount = uint32_t(ni);
    frame_.vertices.insert(frame_.vertices.end(), v, v + nv);
    frame_.indices.insert(frame_.indices.end(), idx, idx + ni);
    seal(c);
}

void PaintBackEnd::compose() {
    composer_->compose(frame_, stats_);
    composed_ = true;
}

// stats_ keeps its figures. Only the draws go, and drawnAreas() answers with an empty list until
// the next compose().
void PaintBackEnd::drop() {
    frame_.clear();
    composed_ = false;
}

void PaintBackEnd::dropAfter(size_t kept) {
    if (kept >= frame_.commands.size()) return;
    // Geometry keeps its vertices and indices in order: those of the dropped draws are last.
    size_t vertices = frame_.vertices.size(), indices = frame_.indices.size();
    // Finds the lowest start among the dropped geometry. If draws starting at vertices 4 and 10
    // go, 4 vertices stay; if no geometry is dropped, both arrays keep their size.
    for (size_t i = kept; i < frame_.commands.size(); ++i)
        if (frame_.commands[i].op == PaintCommand::Op::Geometry) {
            vertices = std::min<size_t>(vertices, frame_.commands[i].firstVertex);
            indices = std::min<size_t>(indices, frame_.commands[i].firstIndex);
        }
    frame_.commands.resize(kept);
    frame_.vertices.resize(vertices);
    frame_.indices.resize(indices);
}

void PaintBackEnd::takeAfter(size_t kept, PaintFrame& out) {
    out.clear();
    for (size_t i = kept; i < frame_.commands.size(); ++i) {
        // A copy, because dropAfter() still needs the original's firstVertex and firstIndex to
        // shorten the arrays below.
        PaintCommand c = frame_.commands[i];
        if (c.op == PaintCommand::Op::Geometry) {
            const uint32_t v = uint32_t(out.vertices.size()), n = uint32_t(out.indices.size());
            out.vertices.insert(out.vertices.end(), frame_.vertices.begin() + c.firstVertex,
                                frame_.vertices.begin() + c.firstVertex + c.vertexCount);
            out.indices.insert(out.indices.end(), frame_.indices.begin() + c.firstIndex,
                               frame_.indices.begin() + c.firstIndex + c.indexCount);
            // Moved to where the data now lies in `out`: the first geometry taken starts at 0 even
            // if it began at 40 in the frame. The indices themselves count within the draw and
            // need no change.
            c.firstVertex = v, c.firstIndex = n;
        }
        out.commands.push_back(std::move(c));
    }
    dropAfter(kept);
}

void PaintBackEnd::scaleAfter(size_t kept, Vec2 pivot, float k) {
    // Distances from the pivot shrink or grow by k: with the pivot at 100 and k = 0.5, 140 moves
    // to 120.
    auto x = [&](float v) { return pivot.x + (v - pivot.x) * k; };
    auto y = [&](float v) { return pivot.y + (v - pivot.y) * k; };
    for (size_t i = kept; i < frame_.commands.size(); ++i) {
        PaintCommand& c = frame_.commands[i];
        c.dx = x(c.dx), c.dy = y(c.dy), c.dw *= k, c.dh *= k;
        c.cx *= k, c.cy *= k;  // from the destination's corner
        if (c.clipped) {
            float x0 = x(float(c.clip.x)), y0 = y(float(c.clip.y));
            float x1 = x(float(c.clip.right())), y1 = y(float(c.clip.bottom()));
            // Rounded outwards so that no scaled pixel is cut off: edges at 10.4 and 20.6 give a
            // start of 10 and a size of 11, ending at 21.
            c.clip = {int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1 - std::floor(x0))),
                      int(std::ceil(y1 - std::floor(y0)))};
        }
        for (uint32_t v = 0; v < c.vertexCount; ++v) {
            PaintVertex& p = frame_.vertices[c.firstVertex + v];
            p.x = x(p.x), p.y = y(p.y);
        }
        // The geometry and clip have changed, so what was worked out at the first seal no longer
        // fits the draw.
        seal(c);
    }
}

void PaintBackEnd::present() {
    composer_->present(stats_);
}

const std::vector<PixelRect>& PaintBackEnd::drawnAreas() const {
    // Static because a reference is returned: it must outlive the call when there is nothing to
    // show.
    static const std::vector<PixelRect> none;
    return composed_ ? composer_->drawnAreas() : none;
}

}  // namespace vox

namespace vox {

size_t PaintBackEnd::madeTextures() const {
    return composer_->madeTextures();
}

}  // namespace vox
