// The canvas every frame is drawn on: 1920 × 1080 logical pixels, origin at the bottom left,
// y up (like world space, and like the pointer position the game reads). Windows of any size
// show it scaled and letterboxed; the headless renderer draws it at exactly this size.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace vox {

constexpr int kCanvasWidth = 1920;
constexpr int kCanvasHeight = 1080;

// An axis-aligned rectangle: (x, y) is its bottom-left corner. Used on the canvas (pixels) and
// in the world (units) alike.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    static Rect fromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    static Rect canvas() { return {0, 0, float(kCanvasWidth), float(kCanvasHeight)}; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    Vec2 size() const { return {w, h}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool overlaps(const Rect& o) const {
        return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h;
    }
    Rect intersect(const Rect& o) const {
        float lx = std::max(x, o.x), ly = std::max(y, o.y);
        float hx = std::min(x + w, o.x + o.w), hy = std::min(y + h, o.y + o.h);
        return {lx, ly, std::max(0.0f, hx - lx), std::max(0.0f, hy - ly)};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace vox
