// Drawing kept frames: in full, or only where they changed.
#include "engine/render/FrameComposer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/render/Canvas.h"
#include "engine/render/FillBlend.h"
#include "engine/render/TintedBlend.h"

namespace vox {

namespace {

constexpr int kTile = 16;  // damage is gathered on a grid of these, in canvas pixels
constexpr size_t kMaxAreas = 48;   // more, and one area around them all is drawn instead
constexpr size_t kMaxPieces = 16;  // of a draw left visible between the draws that hide it

SDL_Rect sdlRect(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
uint64_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

PixelRect outerOf(float x, float y, float w, float h) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    return {x0, y0, int(std::ceil(x + w)) - x0 + 1, int(std::ceil(y + h)) - y0 + 1};
}

}  // namespace

FrameComposer::FrameComposer(SDL_Renderer* renderer, bool software, bool window)
    : renderer_(renderer), software_(software), window_(window) {}

FrameComposer::~FrameComposer() {
    last_.clear();
    if (target_) SDL_DestroyTexture(target_);
}

void FrameComposer::setRetained(bool on) {
    if (on == retained_) return;
    retained_ = on;
    valid_ = targetValid_ = false;
    last_.clear();
}

void FrameComposer::setArea(int w, int h) {
    area_ = {0, 0, w, h};
    valid_ = targetValid_ = false;
    last_.clear();
}

void FrameComposer::seal(PaintCommand& c, const PaintFrame& frame) const {
    using Op = PaintCommand::Op;
    const PixelRect canvas = area_;
    const PixelRect limit = c.clipped && c.op != Op::Clear ? c.clip.intersect(canvas) : canvas;
    PixelRect outer, inner;
    c.clipExact = true;
    switch (c.op) {
        case Op::Clear:
            outer = inner = canvas;
            break;
        case Op::Fill:
        case Op::Copy: {
            if (software_) {
                // SDL's software renderer cuts the destination to whole pixels this way.
                int x = int(c.dx), y = int(c.dy), w = int(c.dw), h = int(c.dh);
                inner = {x, y, w, h};
                outer = {x, y, std::max(w, 1), std::max(h, 1)};
                if (c.op == Op::Copy && c.texture) {
                    int sw = c.wholeSource ? c.texture->w : c.src.w;
                    int sh = c.wholeSource ? c.texture->h : c.src.h;
                    // A stretched copy under a clip that cuts it samples other source points.
                    c.clipExact = sw == w && sh == h;
                    if (retained_ && c.clipExact && c.blend && c.texture->framed) {
                        // Blended, its clear margins change nothing: it touches only the rest.
                        int sx = c.wholeSource ? 0 : c.src.x, sy = c.wholeSource ? 0 : c.src.y;
                        PixelRect seen = c.texture->visible.intersect({sx, sy, sw, sh});
                        outer = outer.intersect(
                            {x + seen.x - sx, y + seen.y - sy, seen.w, seen.h});
                        inner = inner.intersect(outer);
                    }
                }
            } else {
                outer = outerOf(c.dx, c.dy, c.dw, c.dh);
                int x0 = int(std::ceil(c.dx)), y0 = int(std::ceil(c.dy));
                inner = {x0, y0, int(std::floor(c.dx + c.dw)) - x0,
                         int(std::floor(c.dy + c.dh)) - y0};
            }
            break;
        }
        case Op::CopyEx: {
            float px = c.dx + (c.hasCenter ? c.cx : c.dw * 0.5f);
            float py = c.dy + (c.hasCenter ? c.cy : c.dh * 0.5f);
            float rad = c.angle * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
            float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
            for (int k = 0; k < 4; ++k) {
                float ox = (k & 1 ? c.dx + c.dw : c.dx) - px,
                      oy = (k & 2 ? c.dy + c.dh : c.dy) - py;
                float rx = px + ox * cs - oy * sn, ry = py + ox * sn + oy * cs;
                lx = std::min(lx, rx), ly = std::min(ly, ry), hx = std::max(hx, rx),
                hy = std::max(hy, ry);
            }
            outer = outerOf(lx - 2, ly - 2, hx - lx + 4, hy - ly + 4);
            break;
        }
        case Op::Geometry: {
            float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
            for (uint32_t k = 0; k < c.vertexCount; ++k) {
                const PaintVertex& v = frame.vertices[c.firstVertex + k];
                lx = std::min(lx, v.x), ly = std::min(ly, v.y), hx = std::max(hx, v.x),
                hy = std::max(hy, v.y);
            }
            if (c.vertexCount) outer = outerOf(lx - 1, ly - 1, hx - lx + 2, hy - ly + 2);
            break;
        }
    }
    c.bounds = outer.intersect(limit);
    // A draw without blending replaces what it covers: the clear, a plain fill, a plain copy.
    bool replaces = c.op == Op::Clear || (!c.blend && (c.op == Op::Fill || c.op == Op::Copy));
    c.covers = replaces ? inner.intersect(limit) : PixelRect{};
    for (PixelRect& more : c.moreCovers) more = {};
    if (!replaces && c.op == Op::Copy && c.a == 255 && c.texture && !c.texture->solid.empty()) {
        // Blending a solid pixel puts that pixel (tinted) in place of what was there.
        PixelRect src = c.wholeSource ? PixelRect{0, 0, c.texture->w, c.texture->h} : c.src;
        PixelRect solid = c.texture->solid.intersect(src);
        solid.x -= src.x, solid.y -= src.y;
        if (software_ && c.clipExact && int(c.dw) == src.w && int(c.dh) == src.h) {
            c.covers =
                PixelRect{int(c.dx) + solid.x, int(c.dy) + solid.y, solid.w, solid.h}.intersect(
                    limit);
            // And the picture's other solid parts, where it has holes.
            int n = 0;
            for (const PixelRect& part : c.texture->moreSolid) {
                PixelRect more = part.intersect(src);
                if (more.empty()) continue;
                more = PixelRect{int(c.dx) + more.x - src.x, int(c.dy) + more.y - src.y, more.w,
                                 more.h}
                           .intersect(limit);
                if (!more.empty()) c.moreCovers[n++] = more;
            }
        } else if (software_ && !solid.empty() && int(c.dw) > 0 && int(c.dh) > 0 &&
                   (!c.clipped || c.clip.contains(outer))) {
            // Stretched by SDL into its whole-pixel cut: a pixel mixes the source pixels nearest
            // it, so two source pixels and one canvas pixel in from each side it is solid.
            const int x = int(c.dx), y = int(c.dy);
            const float kx = float(int(c.dw)) / float(src.w), ky = float(int(c.dh)) / float(src.h);
            int x0 = x + int(std::ceil(float(solid.x + 2) * kx)) + 1;
            int y0 = y + int(std::ceil(float(solid.y + 2) * ky)) + 1;
            int x1 = x + int(std::floor(float(solid.right() - 2) * kx)) - 1;
            int y1 = y + int(std::floor(float(solid.bottom() - 2) * ky)) - 1;
            if (x1 > x0 && y1 > y0) c.covers = PixelRect{x0, y0, x1 - x0, y1 - y0}.intersect(limit);
        } else if (!software_ && !solid.empty()) {
            // Stretched and filtered: a source pixel and a canvas pixel in from each side.
            float kx = c.dw / float(src.w), ky = c.dh / float(src.h);
            int x0 = int(std::ceil(c.dx + float(solid.x + 1) * kx + 1));
            int y0 = int(std::ceil(c.dy + float(solid.y + 1) * ky + 1));
            int x1 = int(std::floor(c.dx + float(solid.right() - 1) * kx - 1));
            int y1 = int(std::floor(c.dy + float(solid.bottom() - 1) * ky - 1));
            if (x1 > x0 && y1 > y0) c.covers = PixelRect{x0, y0, x1 - x0, y1 - y0}.intersect(limit);
        }
    }

    uint64_t h = mix(uint64_t(c.op), uint64_t(c.blend) | uint64_t(c.clipped) << 1 |
                                         uint64_t(c.wholeSource) << 2 | uint64_t(c.flip) << 3);
    h = mix(h, uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24);
    h = mix(h, c.texture ? c.texture->id : 0);
    h = mix(h, bitsOf(c.dx) | bitsOf(c.dy) << 32);
    h = mix(h, bitsOf(c.dw) | bitsOf(c.dh) << 32);
    h = mix(h, bitsOf(c.angle));
    if (!c.wholeSource) h = mix(h, uint64_t(c.src.x) << 32 | uint32_t(c.src.y));
    if (c.clipped) h = mix(h, uint64_t(c.clip.x) << 32 | uint32_t(c.clip.y));
    for (uint32_t k = 0; k < c.vertexCount; ++k) {
        const PaintVertex& v = frame.vertices[c.firstVertex + k];
        h = mix(h, bitsOf(v.x) | bitsOf(v.y) << 32);
    }
    c.hash = h;
}

std::vector<PixelRect> FrameComposer::damage(const PaintFrame& now, const PaintFrame& last) const {
    const int cols = (area_.w + kTile - 1) / kTile, rows = (area_.h + kTile - 1) / kTile;
    std::vector<uint8_t> dirty(size_t(cols) * rows, 0);
    bool any = false;
    auto mark = [&](const PixelRect& r) {
        PixelRect b = r.intersect(area_);
        if (b.empty()) return;
        any = true;
        for (int ty = b.y / kTile; ty <= (b.bottom() - 1) / kTile; ++ty)
            std::memset(&dirty[size_t(ty) * cols + size_t(b.x / kTile)], 1,
                        size_t((b.right() - 1) / kTile - b.x / kTile) + 1);
    };
    // Draws the two frames share at their start and at their end are the same pixels; between
    // them, draws that pair up and differ, or all of them when the count changed.
    const size_t n = now.commands.size(), m = last.commands.size();
    size_t p = 0;
    while (p < n && p < m && now.same(p, last, p)) ++p;
    size_t q = 0;
    while (q < n - p && q < m - p && now.same(n - 1 - q, last, m - 1 - q)) ++q;
    if (n - p - q == m - p - q) {
        for (size_t k = p; k < n - q; ++k)
            if (!now.same(k, last, k)) mark(now.commands[k].bounds), mark(last.commands[k].bounds);
    } else {
        for (size_t k = p; k < n - q; ++k) mark(now.commands[k].bounds);
        for (size_t k = p; k < m - q; ++k) mark(last.commands[k].bounds);
    }
    if (!any) return {};

    // Runs of dirty tiles along each row, joined with the same run of the row above.
    std::vector<PixelRect> areas;
    std::vector<size_t> above, here;
    for (int ty = 0; ty < rows; ++ty) {
        here.clear();
        for (int tx = 0; tx < cols;) {
            if (!dirty[size_t(ty) * cols + size_t(tx)]) {
                ++tx;
                continue;
            }
            int start = tx;
            while (tx < cols && dirty[size_t(ty) * cols + size_t(tx)]) ++tx;
            PixelRect run{start * kTile, ty * kTile, (tx - start) * kTile, kTile};
            auto joined = std::find_if(above.begin(), above.end(), [&](size_t i) {
                return areas[i].x == run.x && areas[i].w == run.w;
            });
            if (joined != above.end()) {
                areas[*joined].h += kTile;
                here.push_back(*joined);
            } else {
                here.push_back(areas.size());
                areas.push_back(run);
            }
        }
        std::swap(above, here);
    }
    for (PixelRect& a : areas) a = a.intersect(area_);

    // A draw that cannot be cut by a clip is drawn whole inside every area it touches.
    for (int round = 0; round < 16; ++round) {
        bool grew = false;
        for (const PaintCommand& c : now.commands) {
            if (c.clipExact) continue;
            for (PixelRect& a : areas)
                if (a.overlaps(c.bounds) && !a.contains(c.bounds))
                    a = a.unite(c.bounds), grew = true;
        }
        if (!grew) break;
    }
    int64_t total = 0;
    for (const PixelRect& a : areas) total += a.area();
    if (areas.size() > kMaxAreas || total * 4 > area_.area() * 3) {
        PixelRect all;
        for (const PixelRect& a : areas) all = all.unite(a);
        if (total * 4 > area_.area() * 3) all = area_;
        areas.assign(1, all);
    }
    return areas;
}

void FrameComposer::drawArea(const PaintFrame& frame, const PixelRect& area, PaintStats& stats,
                             uint32_t first) {
    touching_.clear();
    hiders_.clear();
    for (uint32_t i = first; i < frame.commands.size(); ++i) {
        const PaintCommand& c = frame.commands[i];
        if (!c.bounds.overlaps(area)) continue;
        touching_.push_back(i);
        for (const PixelRect* cover = &c.covers; cover; ) {
            PixelRect inArea = cover->intersect(area);
            if (!inArea.empty()) hiders_.push_back({i, inArea});
            // Then the draw's other solid parts, if it has any.
            const PixelRect* next = cover == &c.covers ? &c.moreCovers[0] : cover + 1;
            cover = next < std::end(c.moreCovers) && !next->empty() ? next : nullptr;
        }
    }
    // The biggest first: they take away the most, before a draw falls into too many pieces.
    std::stable_sort(hiders_.begin(), hiders_.end(), [](const Hider& a, const Hider& b) {
        return a.cover.area() > b.cover.area();
    });
    for (uint32_t i : touching_) {
        const PaintCommand& c = frame.commands[i];
        // What is left of it once the opaque draws above it have covered their part. On the
        // software canvas, a cover that would cut it into too many pieces is passed over (the
        // draw is drawn there, and the cover's own draw over it), so a few small covers do not
        // undo what the big ones took away.
        pieces_.assign(1, c.bounds.intersect(area));
        for (const Hider& h : hiders_) {
            if (h.index <= i) continue;
            cut_.clear();
            for (const PixelRect& piece : pieces_) piece.subtract(h.cover, cut_);
            if (cut_.size() > kMaxPieces && software_) continue;
            std::swap(pieces_, cut_);
            if (pieces_.size() > kMaxPieces) break;  // a GPU draws it once around them all
            if (pieces_.empty()) break;
        }
        if (pieces_.empty()) continue;
        // A fill, or a copy blitted from its picture, costs only the pixels of each piece; a
        // draw SDL turns or flips costs the whole of it at every piece.
        using Op = PaintCommand::Op;
        const bool piecewise = software_ && (c.op == Op::Copy || c.op == Op::Fill ||
                                             c.op == Op::Clear);
        if (!c.clipExact || (pieces_.size() > 4 && !piecewise)) {
            // Whole (it lies inside the area), or once over its pieces: what it draws on the
            // hidden parts between them is drawn over again by what hides them.
            PixelRect around;
            for (const PixelRect& piece : pieces_) around = around.unite(piece);
            send(frame, c, c.clipExact ? &around : &area, stats);
            continue;
        }
        for (const PixelRect& piece : pieces_) send(frame, c, &piece, stats);
    }
}

void FrameComposer::send(const PaintFrame& frame, const PaintCommand& c, const PixelRect* area,
                         PaintStats& stats) {
    using Op = PaintCommand::Op;
    const bool clipped = c.clipped && c.op != Op::Clear;
    PixelRect clip = area_;
    if (area) {
        clip = clipped ? c.clip.intersect(*area) : *area;
        if (clip.empty()) return;
    } else if (clipped) {
        clip = c.clip;
    }
    stats.pixels += uint64_t(c.bounds.intersect(clip).area());
    ++stats.draws;
    if (c.op == Op::Fill && c.blend && blendFill(c, clip)) return;
    if (c.op == Op::Copy && blendTinted(c, clip)) return;
    if (c.op == Op::Copy && blitStraight(c, area || clipped ? &clip : nullptr)) return;
    if (area || clipped) {
        SDL_Rect r = sdlRect(clip);
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_Texture* t = nullptr;
    if (c.texture && textures_) {
        t = textures_(*c.texture);
    } else if (c.texture) {
        bool made = c.texture->texture != nullptr;
        t = c.texture->sdlTexture();
        c.texture->sdlUsed = frames_;
        if (t && !made) madeTextures_.push_back(c.texture);
    }
    SDL_FRect dst{c.dx, c.dy, c.dw, c.dh};
    SDL_Rect src = sdlRect(c.src);
    switch (c.op) {
        case Op::Clear:
            // Opaque on the canvas; a layer starts transparent.
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            if (area) {
                // A clear ignores the clip; within an area, the same pixels as a plain fill.
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer_, nullptr);
            } else {
                SDL_RenderClear(renderer_);
            }
            break;
        case Op::Fill:
            SDL_SetRenderDrawBlendMode(renderer_,
                                       c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &dst);
            break;
        case Op::Copy:
        case Op::CopyEx:
        case Op::Geometry: {
            if (t) {
                SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(t, c.a);
            }
            if (c.op == Op::Copy) {
                SDL_RenderCopyF(renderer_, t, c.wholeSource ? nullptr : &src, &dst);
            } else if (c.op == Op::CopyEx) {
                SDL_FPoint center{c.cx, c.cy};
                SDL_RenderCopyExF(renderer_, t, c.wholeSource ? nullptr : &src, &dst,
                                  double(c.angle), c.hasCenter ? &center : nullptr,
                                  SDL_RendererFlip(c.flip));
            } else {
                SDL_RenderGeometry(
                    renderer_, t,
                    reinterpret_cast<const SDL_Vertex*>(&frame.vertices[c.firstVertex]),
                    int(c.vertexCount), &frame.indices[c.firstIndex], int(c.indexCount));
            }
            break;
        }
    }
}

bool FrameComposer::blendFill(const PaintCommand& c, const PixelRect& clip) {
    // Only with the shortcuts, on the software canvas.
    if (!retained_ || !surface_ || !software_ || !FillBlend::handles(surface_) ||
        !FillBlend::matchesSdl())
        return false;
    SDL_RenderFlush(renderer_);  // what SDL still holds lands first
    // SDL's whole-pixel cut of the rectangle (at least a pixel each way).
    const PixelRect rect{int(c.dx), int(c.dy), std::max(int(c.dw), 1), std::max(int(c.dh), 1)};
    FillBlend::fill(surface_, rect, clip, c.r, c.g, c.b, c.a);
    return true;
}

bool FrameComposer::blendTinted(const PaintCommand& c, const PixelRect& clip) {
    // Only with the shortcuts, on the software canvas, for a straight copy with a tint.
    if (!retained_ || !surface_ || !c.texture || !c.texture->source ||
        (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255))
        return false;
    int w = int(c.dw), h = int(c.dh);
    int sw = c.wholeSource ? c.texture->w : c.src.w, sh = c.wholeSource ? c.texture->h : c.src.h;
    if (w != sw || h != sh || !TintedBlend::handles(c.texture->source, surface_) ||
        !TintedBlend::matchesSdl())
        return false;
    SDL_RenderFlush(renderer_);  // what SDL still holds lands first
    TintedBlend::blend(surface_, clip, c.texture->source, c.wholeSource ? 0 : c.src.x,
                       c.wholeSource ? 0 : c.src.y, int(c.dx), int(c.dy), w, h, c.r, c.g, c.b, c.a,
                       c.blend);
    return true;
}

bool FrameComposer::blitStraight(const PaintCommand& c, const PixelRect* clip) {
    // With the shortcuts, on the software canvas, a copy that is not stretched is blitted from
    // the picture's own pixels, as SDL's software renderer blits it from its texture's: the same
    // blit, the same pixels, and no second copy of every picture.
    if (!retained_ || !surface_ || !software_ || !c.texture || !c.texture->source) return false;
    SDL_Rect src = c.wholeSource ? SDL_Rect{0, 0, c.texture->w, c.texture->h} : sdlRect(c.src);
    SDL_Rect dst{int(c.dx), int(c.dy), int(c.dw), int(c.dh)};
    if (dst.w != src.w || dst.h != src.h) return false;
    SDL_RenderFlush(renderer_);  // what SDL still holds lands first
    SDL_Surface* s = c.texture->source;
    if (c.blend && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 &&
        TintedBlend::handlesStraight(s, surface_) && TintedBlend::straightMatchesSdl() &&
        TintedBlend::straight(surface_, clip ? *clip : PixelRect{0, 0, surface_->w, surface_->h},
                              s, src.x, src.y, dst.x, dst.y, src.w, src.h))
        return true;
    SDL_SetSurfaceBlendMode(s, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(s, c.r, c.g, c.b);
    SDL_SetSurfaceAlphaMod(s, c.a);
    if (clip) {
        SDL_Rect r = sdlRect(*clip);
        SDL_SetClipRect(surface_, &r);
    }
    SDL_BlitSurface(s, &src, surface_, &dst);
    if (clip) SDL_SetClipRect(surface_, nullptr);
    return true;
}

bool FrameComposer::bindTarget() {
    if (!target_ && !targetFailed_) {
        // The software renderer blends with other arithmetic into other formats: the kept
        // canvas takes the window's own (the headless canvas's for a stand-in window), so the
        // pixels are the very ones drawn straight onto it. Any format serves a GPU.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (software_) {
            SDL_Window* w = SDL_RenderGetWindow(renderer_);
            format = w ? SDL_GetWindowPixelFormat(w) : Uint32(SDL_PIXELFORMAT_RGBA32);
        }
        target_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, kCanvasWidth,
                                    kCanvasHeight);
        targetFailed_ = target_ == nullptr;
        if (target_) SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        targetValid_ = false;
    }
    return target_ && SDL_SetRenderTarget(renderer_, target_) == 0;
}

void FrameComposer::compose(PaintFrame& frame, PaintStats& stats) {
    direct_ = false;
    if (!retained_) {
        // Every draw as it was asked, straight to the renderer's own target.
        for (const PaintCommand& c : frame.commands) send(frame, c, nullptr, stats);
        finishDrawing(frame);
        valid_ = false;
        drawn_.assign(1, area_);
        return;
    }
    if (valid_ && !window_ && composeOverlay(frame, stats)) {
        finishDrawing(frame);
        return;
    }
    std::vector<PixelRect> areas =
        valid_ ? damage(frame, last_) : std::vector<PixelRect>{area_};
    drawn_ = areas;
    if (window_) {
        int64_t changed = 0;
        for (const PixelRect& a : areas) changed += a.area();
        // A window's kept canvas costs a copy of the whole of it to the screen every frame that
        // changed. When most of the frame changed, a GPU draws the frame straight onto the
        // window instead (what no longer matches the kept canvas is drawn there in full later);
        // the software renderer would scale every draw to the window, and keeps the canvas.
        if ((!software_ && changed * 2 >= area_.area()) || !bindTarget()) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);  // the bands beside a letterboxed canvas
            drawArea(frame, area_, stats);
            targetValid_ = false;
            direct_ = true;
        } else {
            if (!targetValid_) areas.assign(1, area_);
            drawn_ = areas;
            for (const PixelRect& a : areas) drawArea(frame, a, stats);
            targetValid_ = true;
        }
    } else {
        for (const PixelRect& a : areas) drawArea(frame, a, stats);
    }
    finishDrawing(frame);
    valid_ = true;
}

bool FrameComposer::composeOverlay(const PaintFrame& frame, PaintStats& stats) {
    const size_t m = last_.commands.size(), n = frame.commands.size();
    if (m == 0 || n <= m) return false;
    // Where the draws the two frames share changed, the frame is drawn in full ...
    std::vector<PixelRect> full;
    for (size_t k = 0; k < m; ++k) {
        if (frame.same(k, last_, k)) continue;
        if (full.size() >= 2 * kMaxPieces) return false;  // not a frame with draws put on top
        for (const PixelRect& b : {frame.commands[k].bounds, last_.commands[k].bounds})
            if (PixelRect in = b.intersect(area_); !in.empty()) full.push_back(in);
    }
    // ... whole around a draw that cannot be cut by a clip ...
    for (int round = 0; round < 16; ++round) {
        bool grew = false;
        for (const PaintCommand& c : frame.commands) {
            if (c.clipExact) continue;
            for (PixelRect& a : full)
                if (a.overlaps(c.bounds) && !a.contains(c.bounds)) a = a.unite(c.bounds), grew = true;
        }
        if (!grew) break;
    }
    int64_t fullArea = 0;
    for (const PixelRect& a : full) fullArea += a.area();
    if (fullArea * 2 > area_.area()) return false;
    // ... and elsewhere the new draws go over the pixels kept, which are the shared draws'.
    PixelRect top;
    for (size_t k = m; k < n; ++k) top = top.unite(frame.commands[k].bounds);
    std::vector<PixelRect> over{top.intersect(area_)};
    for (const PixelRect& a : full) {
        cut_.clear();
        for (const PixelRect& piece : over) piece.subtract(a, cut_);
        std::swap(over, cut_);
        if (over.size() > kMaxAreas) return false;
    }
    // A new draw that cannot be cut by a clip must lie whole in one of them.
    for (size_t k = m; k < n; ++k) {
        const PaintCommand& c = frame.commands[k];
        if (c.clipExact || c.bounds.empty()) continue;
        auto whole = [&](const PixelRect& a) { return a.contains(c.bounds); };
        auto touches = [&](const PixelRect& a) { return a.overlaps(c.bounds); };
        if (std::none_of(full.begin(), full.end(), whole) &&
            (std::any_of(full.begin(), full.end(), touches) ||
             std::count_if(over.begin(), over.end(), touches) != 1 ||
             !std::any_of(over.begin(), over.end(), whole)))
            return false;
    }
    for (const PixelRect& a : full) drawArea(frame, a, stats);
    for (const PixelRect& a : over) drawArea(frame, a, stats, uint32_t(m));
    drawn_ = full;
    drawn_.insert(drawn_.end(), over.begin(), over.end());
    return true;
}

size_t FrameComposer::madeTextures() const {
    size_t n = 0;
    for (const auto& w : madeTextures_)
        if (auto t = w.lock(); t && t->texture) ++n;
    return n;
}

void FrameComposer::releaseUnusedTextures() {
    // Made again from the same pixels when a draw needs one, so a screen shown again looks the same.
    constexpr uint64_t kKeepFrames = 180;
    if (++frames_ % 60 != 0) return;
    std::erase_if(madeTextures_, [this](const std::weak_ptr<PaintTexture>& w) {
        std::shared_ptr<PaintTexture> t = w.lock();
        if (!t || !t->texture) return true;
        if (t->sdlUsed + kKeepFrames >= frames_) return false;
        t->releaseSdlTexture();
        return true;
    });
}

void FrameComposer::finishDrawing(PaintFrame& frame) {
    releaseUnusedTextures();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (window_ && target_) SDL_SetRenderTarget(renderer_, nullptr);
    if (retained_)
        std::swap(last_, frame);
    else
        last_.clear();
    frame.clear();
}

void FrameComposer::present(PaintStats& stats) {
    // A frame drawn straight onto the window is there already.
    if (!window_ || !retained_ || direct_ || !target_ || !targetValid_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    stats.pixels += uint64_t(PixelRect::canvas().area());
    ++stats.draws;
}

}  // namespace vox
