// Pixel rectangles, kept textures and comparing kept draws.
#include "engine/render/PaintCommand.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/render/Canvas.h"

namespace vox {

static_assert(sizeof(PaintVertex) == sizeof(SDL_Vertex), "PaintVertex is laid out as SDL_Vertex");

PixelRect PixelRect::canvas() {
    return {0, 0, kCanvasWidth, kCanvasHeight};
}

PixelRect PixelRect::intersect(const PixelRect& o) const {
    int lx = std::max(x, o.x), ly = std::max(y, o.y);
    int hx = std::min(right(), o.right()), hy = std::min(bottom(), o.bottom());
    if (hx <= lx || hy <= ly) return {};
    return {lx, ly, hx - lx, hy - ly};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    int lx = std::min(x, o.x), ly = std::min(y, o.y);
    int hx = std::max(right(), o.right()), hy = std::max(bottom(), o.bottom());
    return {lx, ly, hx - lx, hy - ly};
}

bool PixelRect::contains(const PixelRect& o) const {
    if (o.empty()) return true;
    return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
}

void PixelRect::subtract(const PixelRect& cut, std::vector<PixelRect>& out) const {
    PixelRect c = intersect(cut);
    if (c.empty()) {
        if (!empty()) out.push_back(*this);
        return;
    }
    // A band above, one below, and the two sides between them.
    if (c.y > y) out.push_back({x, y, w, c.y - y});
    if (c.bottom() < bottom()) out.push_back({x, c.bottom(), w, bottom() - c.bottom()});
    if (c.x > x) out.push_back({x, c.y, c.x - x, c.h});
    if (c.right() < right()) out.push_back({c.right(), c.y, right() - c.right(), c.h});
}

PaintTexture::~PaintTexture() {
    if (texture) SDL_DestroyTexture(texture);
    if (source) SDL_FreeSurface(source);
}

namespace {
bool sameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

bool PaintFrame::same(size_t i, const PaintFrame& other, size_t j) const {
    const PaintCommand& a = commands[i];
    const PaintCommand& b = other.commands[j];
    if (a.hash != b.hash || a.op != b.op || a.blend != b.blend || a.clipped != b.clipped ||
        a.wholeSource != b.wholeSource || a.hasCenter != b.hasCenter || a.flip != b.flip ||
        a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a)
        return false;
    if ((a.texture ? a.texture->id : 0) != (b.texture ? b.texture->id : 0)) return false;
    if (!a.wholeSource && !(a.src == b.src)) return false;
    if (a.clipped && !(a.clip == b.clip)) return false;
    if (!sameFloat(a.dx, b.dx) || !sameFloat(a.dy, b.dy) || !sameFloat(a.dw, b.dw) ||
        !sameFloat(a.dh, b.dh) || !sameFloat(a.angle, b.angle) || !sameFloat(a.cx, b.cx) ||
        !sameFloat(a.cy, b.cy))
        return false;
    if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
    if (a.vertexCount && std::memcmp(&vertices[a.firstVertex], &other.vertices[b.firstVertex],
                                     a.vertexCount * sizeof(PaintVertex)) != 0)
        return false;
    if (a.indexCount && std::memcmp(&indices[a.firstIndex], &other.indices[b.firstIndex],
                                    a.indexCount * sizeof(int)) != 0)
        return false;
    return true;
}

}  // namespace vox
