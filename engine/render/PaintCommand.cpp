// Pixel rectangles, kept textures and comparing kept draws.
#include "engine/render/PaintCommand.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/render/Canvas.h"

namespace vox {

// Stops the build when the two sizes drift apart. Only the size is compared, so the order of the
// fields has to be kept in step by hand.
static_assert(sizeof(PaintVertex) == sizeof(SDL_Vertex), "PaintVertex is laid out as SDL_Vertex");

PixelRect PixelRect::canvas() {
    return {0, 0, kCanvasWidth, kCanvasHeight};
}

// Right and bottom edges are exclusive, so rectangles that merely touch share nothing: 0 to 10 and
// 10 to 20 give an empty result. Empty results come back as the default rectangle, not with a
// negative size.
PixelRect PixelRect::intersect(const PixelRect& o) const {
    int lx = std::max(x, o.x), ly = std::max(y, o.y);
    int hx = std::min(right(), o.right()), hy = std::min(bottom(), o.bottom());
    if (hx <= lx || hy <= ly) return {};
    return {lx, ly, hx - lx, hy - ly};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    // Empty rectangles are left out, or a default one at 0, 0 would stretch the union to the
    // origin.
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

// Appends up to four pieces that do not overlap and together cover what is left; `out` is not
// cleared. Taking {2, 3, 4, 4} from a 10 × 10 square at the origin gives areas of 30, 30, 8 and
// 16, which is 100 less 16.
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

// Finds a large solid rectangle, not always the largest: it only considers rows solid at the
// middle column and grows greedily from the widest. A picture with no such row gives an empty one.
PixelRect solidPart(const uint8_t* rgba, int w, int h, int pitch, uint8_t alpha) {
    if (w <= 0 || h <= 0) return {};
    // Each row's run of solid pixels through the middle column.
    std::vector<int> left(size_t(h), 0), right(size_t(h), 0);
    const int mid = w / 2;
    int widest = -1, widestWidth = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba + ptrdiff_t(y) * pitch;
        auto solid = [&](int x) { return row[x * 4 + 3] >= alpha; };
        // A skipped row keeps left and right at 0, so its overlap with the band is never above
        // zero and the growth below cannot cross it.
        if (!solid(mid)) continue;
        int l = mid, r = mid + 1;
        while (l > 0 && solid(l - 1)) --l;
        while (r < w && solid(r)) ++r;
        left[size_t(y)] = l, right[size_t(y)] = r;
        if (r - l > widestWidth) widest = y, widestWidth = r - l;
    }
    if (widest < 0) return {};
    // Grow a band of rows from the widest, each step to the side that keeps more of its width.
    int y0 = widest, y1 = widest + 1, l = left[size_t(widest)], r = right[size_t(widest)];
    PixelRect best{l, y0, r - l, 1};
    while (true) {
        int upL = y0 > 0 ? std::max(l, left[size_t(y0 - 1)]) : 0;
        int upR = y0 > 0 ? std::min(r, right[size_t(y0 - 1)]) : 0;
        int dnL = y1 < h ? std::max(l, left[size_t(y1)]) : 0;
        int dnR = y1 < h ? std::min(r, right[size_t(y1)]) : 0;
        int up = y0 > 0 ? upR - upL : 0, down = y1 < h ? dnR - dnL : 0;
        if (up <= 0 && down <= 0) break;
        // Each step narrows the band to what the new row shares with it, and a tie goes up. The
        // row indices move towards the edges, where the overlap counts as 0, so the loop ends.
        if (up >= down)
            --y0, l = upL, r = upR;
        else
            ++y1, l = dnL, r = dnR;
        // Growing may lose area before it gains, so the best band is remembered: a row 100 wide
        // beats two rows cut to 40 (80), but three of them (120) win.
        if (int64_t(r - l) * (y1 - y0) > best.area()) best = {l, y0, r - l, y1 - y0};
    }
    return best;
}

// The smallest rectangle around all pixels whose alpha is not 0; a fully clear picture gives an
// empty one.
PixelRect visiblePart(const uint8_t* rgba, int w, int h, int pitch) {
    // From each edge inwards, so that the cost is that of the clear margins.
    auto clear = [&](int x, int y) { return rgba[ptrdiff_t(y) * pitch + x * 4 + 3] == 0; };
    auto rowClear = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (!clear(x, y)) return false;
        return true;
    };
    int top = 0;
    while (top < h && rowClear(top)) ++top;
    if (top == h) return {};
    int bottom = h;
    while (bottom > top && rowClear(bottom - 1)) --bottom;
    // Each row is searched only as far as the margins found so far. In a picture 10 wide, a row
    // visible from 3 to 6 sets left to 3 and right to 7, and later rows then look only at columns
    // 0 to 2 and 7 to 9.
    int left = w, right = 0;
    for (int y = top; y < bottom; ++y) {
        int x = 0;
        while (x < left && clear(x, y)) ++x;
        left = std::min(left, x);
        x = w;
        while (x > right && clear(x - 1, y)) --x;
        right = std::max(right, x);
    }
    return {left, top, right - left, bottom - top};
}

// Finds up to `n` more rectangles of full alpha beside `first`, largest first by whole tiles. They
// may overlap `first` or each other, since the final growth asks only whether the pixels are
// solid.
void moreSolidParts(const uint8_t* rgba, int w, int h, int pitch, const PixelRect& first,
                    PixelRect* out, int n) {
    // Set before any return, so unused places are always empty rectangles.
    for (int k = 0; k < n; ++k) out[k] = {};
    constexpr int kTile = 16;
    constexpr int64_t kWorth = 64 * 64;  // smaller ones hide too little to be worth a cut
    // Only whole tiles count: a width of 100 gives 6 columns covering 96 pixels. The last 4 can
    // still be reached when a rectangle is grown.
    const int cols = w / kTile, rows = h / kTile;
    if (n <= 0 || cols <= 0 || rows <= 0 || int64_t(w) * h < 2 * kWorth) return;
    if (first.area() * 10 >= int64_t(w) * h * 9) return;  // what is left is a thin edge
    auto solidAt = [&](int x, int y) { return rgba[ptrdiff_t(y) * pitch + x * 4 + 3] == 255; };
    // Tiles whose every pixel is solid, leaving out those inside `first`.
    std::vector<uint8_t> solid(size_t(cols) * rows, 1);
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < cols; ++tx) {
            PixelRect tile{tx * kTile, ty * kTile, kTile, kTile};
            uint8_t& s = solid[size_t(ty) * cols + tx];
            // Only tiles wholly inside are left out; one that straddles the edge of `first` may
            // still take part.
            if (first.contains(tile)) {
                s = 0;
                continue;
            }
            for (int y = tile.y; y < tile.bottom() && s; ++y)
                for (int x = tile.x; x < tile.right(); ++x)
                    if (!solidAt(x, y)) {
                        s = 0;
                        break;
                    }
        }
    std::vector<int> height(size_t(cols), 0);
    std::vector<int> stack;
    for (int k = 0; k < n; ++k) {
        // The largest rectangle of solid tiles: for each row, the largest one under the
        // histogram of solid tiles above it.
        PixelRect best;
        std::fill(height.begin(), height.end(), 0);
        for (int ty = 0; ty < rows; ++ty) {
            // Counts the unbroken solid tiles that end at this row, so a hole sets its column back
            // to 0.
            for (int tx = 0; tx < cols; ++tx)
                height[size_t(tx)] = solid[size_t(ty) * cols + tx] ? height[size_t(tx)] + 1 : 0;
            stack.clear();
            // Runs one column past the end with height 0, which empties the stack and so measures
            // the rectangles that reach the right edge.
            for (int tx = 0; tx <= cols; ++tx) {
                int hh = tx < cols ? height[size_t(tx)] : 0;
                // The stack holds columns of rising height. A lower column closes the higher ones:
                // with heights 2, 3, 1, the third closes a 1 × 3 and then a 2 × 2 rectangle, and
                // the 2 × 2 is the largest of that row.
                while (!stack.empty() && height[size_t(stack.back())] >= hh) {
                    int top = height[size_t(stack.back())];
                    stack.pop_back();
                    // The rectangle reaches left to just after the next lower column still on the
                    // stack, or to the edge when there is none.
                    int left = stack.empty() ? 0 : stack.back() + 1;
                    PixelRect r{left, ty - top + 1, tx - left, top};
                    if (r.area() > best.area()) best = r;
                }
                stack.push_back(tx);
            }
        }
        // Sizes are in tiles here: 4096 pixels are 16 tiles of 256. Later rounds have fewer tiles
        // to choose from and cannot do better, so the search ends.
        if (best.area() * kTile * kTile < kWorth) break;
        // Taken out so that the next round finds a different rectangle.
        for (int ty = best.y; ty < best.bottom(); ++ty)
            for (int tx = best.x; tx < best.right(); ++tx) solid[size_t(ty) * cols + tx] = 0;
        PixelRect r{best.x * kTile, best.y * kTile, best.w * kTile, best.h * kTile};
        // Grown to the solid region's edges, a column or a row at a time.
        auto columnSolid = [&](int x) {
            for (int y = r.y; y < r.bottom(); ++y)
                if (!solidAt(x, y)) return false;
            return true;
        };
        // Rows are tried after the columns, so each one has to be solid across the full width
        // already gained.
        auto rowSolid = [&](int y) {
            for (int x = r.x; x < r.right(); ++x)
                if (!solidAt(x, y)) return false;
            return true;
        };
        while (r.x > 0 && columnSolid(r.x - 1)) --r.x, ++r.w;
        while (r.right() < w && columnSolid(r.right())) ++r.w;
        while (r.y > 0 && rowSolid(r.y - 1)) --r.y, ++r.h;
        while (r.bottom() < h && rowSolid(r.bottom())) ++r.h;
        out[k] = r;
    }
}

// Makes SDL's copy on first need and keeps it. Null comes back when there is no source to make it
// from or SDL refuses, and a later call then tries again.
SDL_Texture* PaintTexture::sdlTexture() {
    if (texture || !source || !maker) return texture;
    texture = SDL_CreateTexture(maker, source->format->format, SDL_TEXTUREACCESS_STATIC, source->w,
                                source->h);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, source->pixels, source->pitch);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void PaintTexture::releaseSdlTexture() {
    // Given up only where sdlTexture() can build it again. A texture without source pixels is the
    // sole copy and stays.
    if (!texture || !source || !maker) return;
    SDL_DestroyTexture(texture);
    texture = nullptr;
}

PaintTexture::~PaintTexture() {
    if (texture) SDL_DestroyTexture(texture);
    // Frees only the surface's header, as it was made over pixels it does not own. The `pixels`
    // member is let go after this body, so they are still there.
    if (source) SDL_FreeSurface(source);
}

namespace {
// Bit for bit: any change at all is a change (and a NaN is the same as itself).
bool sameFloat(float a, float b) {
    // Stricter than ==, by which 0.0 and -0.0 would be equal.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
}  // namespace

// Says whether two kept draws, usually of different frames, would draw the same. The hash rules
// out most differences cheaply; the rest is still compared because different draws can share a
// hash.
bool PaintFrame::same(size_t i, const PaintFrame& other, size_t j) const {
    const PaintCommand& a = commands[i];
    const PaintCommand& b = other.commands[j];
    if (a.hash != b.hash || a.op != b.op || a.blend != b.blend || a.clipped != b.clipped ||
        a.wholeSource != b.wholeSource || a.hasCenter != b.hasCenter || a.flip != b.flip ||
        a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a)
        return false;
    if ((a.texture ? a.texture->id : 0) != (b.texture ? b.texture->id : 0)) return false;
    // Fields that are not in force are passed over, so a leftover src or clip does not make equal
    // draws differ.
    if (!a.wholeSource && !(a.src == b.src)) return false;
    if (a.clipped && !(a.clip == b.clip)) return false;
    if (!sameFloat(a.dx, b.dx) || !sameFloat(a.dy, b.dy) || !sameFloat(a.dw, b.dw) ||
        !sameFloat(a.dh, b.dh) || !sameFloat(a.angle, b.angle) || !sameFloat(a.cx, b.cx) ||
        !sameFloat(a.cy, b.cy))
        return false;
    if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
    // The contents are compared, not firstVertex: the same geometry may lie elsewhere in the other
    // frame when earlier draws changed. The count is tested first so that an empty range is never
    // indexed.
    if (a.vertexCount && std::memcmp(&vertices[a.firstVertex], &other.vertices[b.firstVertex],
                                     a.vertexCount * sizeof(PaintVertex)) != 0)
        return false;
    if (a.indexCount && std::memcmp(&indices[a.firstIndex], &other.indices[b.firstIndex],
                                    a.indexCount * sizeof(int)) != 0)
        return false;
    return true;
}

}  // namespace vox
