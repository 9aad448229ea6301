// Signed-distance rasteriser for procedural sprites.
#include "engine/render/SpriteRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vox {

namespace {

// An axis-aligned box from its low corner to its high corner, used in a shape's own local space
// and in sprite space; y grows upwards in both.
struct Box {
    Vec2 lo, hi;
};

// Folding p into one quadrant lets a single corner stand for all four. The box is shrunk by r and
// the result moved out by r, which rounds the corners. With half {2, 1} and r 0.5, p {2, 0} gives
// q {0.5, -0.5}, so 0.5 + 0 - 0.5 = 0: on the edge.
float boxDistance(Vec2 p, Vec2 half, float r) {
    Vec2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float ellipseDistance(Vec2 p, Vec2 r) {
    // A close approximation that stays well behaved near the centre and far outside.
    r.x = std::max(r.x, 1e-4f);
    r.y = std::max(r.y, 1e-4f);
    float k0 = Vec2{p.x / r.x, p.y / r.y}.length();
    float k1 = Vec2{p.x / (r.x * r.x), p.y / (r.y * r.y)}.length();
    // At the centre k0 and k1 both reach 0, so the division below would be 0/0; the nearest edge
    // there is the shorter radius away.
    if (k1 < 1e-6f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.0f) / k1;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 e = b - a, w = p - a;
    float len2 = e.dot(e);
    // t is the nearest point's place along the segment, clamped so that past an end the distance
    // is to that end. A segment of zero length takes t = 0 and measures to a.
    float t = len2 > 0 ? std::clamp(w.dot(e) / len2, 0.0f, 1.0f) : 0.0f;
    return (w - e * t).length();
}

float polygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    size_t n = v.size();
    // Fewer than three points enclose nothing, so the point reads as very far outside.
    if (n < 3) return 1e9f;
    // d holds the smallest squared distance so far, which leaves one square root for the end.
    float d = (p - v[0]).dot(p - v[0]);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        float len2 = e.dot(e);
        float t = len2 > 0 ? std::clamp(w.dot(e) / len2, 0.0f, 1.0f) : 0.0f;
        Vec2 b = w - e * t;
        d = std::min(d, b.dot(b));
        // The sign flips for each edge that crosses the point's row on one side of it, so an odd
        // number of crossings means inside. Using >= at one end and < at the other makes a corner
        // shared by two edges count once. Where a polygon overlaps itself twice over, the area
        // counts as outside.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Box localBounds(const SpriteShape& s) {
    using K = SpriteShape::Kind;
    switch (s.kind) {
        case K::Rect:
        case K::RoundRect:
        case K::Ellipse:
            return {s.size * -0.5f, s.size * 0.5f};
        case K::Circle:
            return {{-s.radius, -s.radius}, {s.radius, s.radius}};
        case K::Polygon:
        case K::Line: {
            Box b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
            for (Vec2 p : s.points) {
                b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
                b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
            }
            // A line's points run along its middle, so half its thickness is added all round.
            // Outlines of the other shapes lie inside their edge and need no extra room.
            if (s.kind == K::Line) {
                float h = s.outlineWidth * 0.5f;
                b.lo -= Vec2{h, h};
                b.hi += Vec2{h, h};
            }
            // Without points the box would still be inside out, from 1e9 to -1e9.
            if (s.points.empty()) b = {{0, 0}, {0, 0}};
            return b;
        }
    }
    return {};
}

// Scales, then rotates, then moves. rasteriseSprite undoes these steps in the reverse order, so a
// change here must be matched there.
Vec2 toSprite(const SpriteShape& s, Vec2 local) {
    return s.at + rotate(local * s.scale, s.rotation);
}

// Where the shape can paint, in sprite units.
Box spriteBounds(const SpriteShape& s) {
    Box l = localBounds(s);
    // All four corners are needed because rotation can make any of them the outermost.
    Vec2 corners[4] = {l.lo, {l.hi.x, l.lo.y}, l.hi, {l.lo.x, l.hi.y}};
    Box b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (Vec2 c : corners) {
        Vec2 p = toSprite(s, c);
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}

// Lays c over dst, which holds colour already multiplied by alpha. White of alpha 1 at coverage
// 0.5 over an empty pixel leaves 0.5 in all four channels.
void blend(float* dst, const Color& c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0) return;
    float keep = 1.0f - a;
    dst[0] = c.r * a + dst[0] * keep;
    dst[1] = c.g * a + dst[1] * keep;
    dst[2] = c.b * a + dst[2] * keep;
    dst[3] = a + dst[3] * keep;
}

Color mix(const Color& a, const Color& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace

namespace {
// A picture side in pixels, held within int: a size far too large reads as huge (and the library
// refuses it), never as a wrapped-round small number.
int pixelsFor(float units, float ppu) {
    double px = std::round(double(units) * double(ppu));
    // Written as a negated test so that NaN, as well as zero and negative sizes, gives one pixel.
    if (!(px >= 1)) return 1;
    return px >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                         : int(px);
}
// A pixel index from a position in pixels, clamped to [lo, hi] before the conversion so that
// a shape far outside the picture cannot overflow it.
int pixelIndex(float px, int lo, int hi) {
    // NaN fails the comparison and so lands on lo.
    if (!(px > float(lo))) return lo;
    if (!(px < float(hi))) return hi;
    return int(px);
}
}  // namespace

int SpriteDef::pixelWidth() const {
    return pixelsFor(size.x, pixelsPerUnit);
}
int SpriteDef::pixelHeight() const {
    return pixelsFor(size.y, pixelsPerUnit);
}

float shapeDistance(const SpriteShape& s, Vec2 p) {
    using K = SpriteShape::Kind;
    switch (s.kind) {
        case K::Rect:
            return boxDistance(p, s.size * 0.5f, 0);
        case K::RoundRect:
            // A radius beyond half the shorter side is cut to that half, which gives fully rounded
            // ends.
            return boxDistance(p, s.size * 0.5f,
                               std::clamp(s.radius, 0.0f, std::min(s.size.x, s.size.y) * 0.5f));
        case K::Circle:
            return p.length() - s.radius;
        case K::Ellipse:
            return ellipseDistance(p, s.size * 0.5f);
        case K::Polygon:
            return polygonDistance(p, s.points);
        case K::Line: {
            float d = 1e9f;
            for (size_t i = 1; i < s.points.size(); ++i)
                d = std::min(d, segmentDistance(p, s.points[i - 1], s.points[i]));
            // A single point has no segment, so it is measured directly and becomes a round dot as
            // wide as the line.
            if (s.points.size() == 1) d = (p - s.points[0]).length();
            return d - s.outlineWidth * 0.5f;
        }
    }
    return 1e9f;
}

Pixels rasteriseSprite(const SpriteDef& def, int bandRows) {
    Pixels out;
    out.width = def.pixelWidth();
    out.height = def.pixelHeight();
    const float ppu = def.pixelsPerUnit;
    // The sprite's origin is the middle of the picture, so half is what converts between sprite
    // units and distances from the picture's edges.
    const Vec2 half = def.size * 0.5f;
    const size_t width = size_t(out.width);
    out.rgba.resize(width * size_t(out.height) * 4);

    // Where each shape paints, in pixels.
    struct Span {
        // Points into def.shapes, which stays unchanged for the whole call.
        const SpriteShape* s;
        Box lb;
        float lh, inv;
        int x0, x1, y0, y1;
    };
    std::vector<Span> spans;
    spans.reserve(def.shapes.size());
    for (const SpriteShape& s : def.shapes) {
        Box b = spriteBounds(s);
        Box lb = localBounds(s);
        // The floor on the height keeps the gradient's division finite for a flat shape. The pixel
        // ranges are inclusive, with a pixel to spare on each side for the soft edge; rows count
        // downwards, so the top row comes from b.hi.y.
        spans.push_back({&s, lb, std::max(lb.hi.y - lb.lo.y, 1e-6f), s.scale != 0 ? 1.0f / s.scale : 0.0f,
                         pixelIndex(std::floor((b.lo.x + half.x) * ppu) - 1, 0, out.width - 1),
                         pixelIndex(std::ceil((b.hi.x + half.x) * ppu) + 1, 0, out.width - 1),
                         pixelIndex(std::floor((half.y - b.hi.y) * ppu) - 1, 0, out.height - 1),
                         pixelIndex(std::ceil((half.y - b.lo.y) * ppu) + 1, 0, out.height - 1)});
    }

    // A band of rows at a time, every shape in order over it: each pixel is blended exactly as if
    // the whole picture were done at once, while the working colours (four floats a pixel, four
    // times the finished picture) stay within a band of about a megabyte.
    if (bandRows <= 0) bandRows = int(std::max<size_t>((size_t(1) << 16) / width, 1));
    bandRows = std::min(bandRows, out.height);
    std::vector<float> acc(width * size_t(bandRows) * 4);
    for (int top = 0; top < out.height; top += bandRows) {
        const int bottom = std::min(out.height, top + bandRows) - 1;
        // Blending adds to what is there, so the previous band's colours must be cleared first.
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (const Span& span : spans) {
            const SpriteShape& s = *span.s;
            const int y0 = std::max(span.y0, top), y1 = std::min(span.y1, bottom);
            for (int iy = y0; iy <= y1; ++iy) {
                for (int ix = span.x0; ix <= span.x1; ++ix) {
                    // Samples the pixel's centre, turning y round because rows run down while
                    // sprite units run up.
                    Vec2 sp{(float(ix) + 0.5f) / ppu - half.x, half.y - (float(iy) + 0.5f) / ppu};
                    Vec2 local = rotate(sp - s.at, -s.rotation) * span.inv;
                    // Measured in pixels, the edge fades over one pixel at any scale: coverage 0.5
                    // - d is 1 at d = -0.5, a half on the edge and 0 at d = 0.5.
                    float d = shapeDistance(s, local) * s.scale * ppu;  // in pixels
                    if (d > 1.0f) continue;
                    float* px = &acc[(size_t(iy - top) * width + size_t(ix)) * 4];
                    if (s.kind == SpriteShape::Kind::Line) {
                        blend(px, s.hasOutline ? s.outline : s.fill,
                              std::clamp(0.5f - d, 0.0f, 1.0f));
                        continue;
                    }
                    if (s.hasFill) {
                        Color c = s.fill;
                        // Runs from fill at the top of the local box to fill2 at its bottom, so
                        // the gradient turns with the shape.
                        if (s.gradient)
                            c = mix(s.fill, s.fill2,
                                    std::clamp((span.lb.hi.y - local.y) / span.lh, 0.0f, 1.0f));
                        blend(px, c, std::clamp(0.5f - d, 0.0f, 1.0f));
                    }
                    if (s.hasOutline) {
                        float w = s.outlineWidth * s.scale * ppu;
                        // Negative only between the edge and w pixels inside it. With w = 4, d =
                        // -2 gives -2 (full cover), d = -4 gives 0 (half) and d = -6 gives 2
                        // (none).
                        float band = std::max(d, -(d + w));
                        blend(px, s.outline, std::clamp(0.5f - band, 0.0f, 1.0f));
                    }
                }
            }
        }
        // The last band can be shorter than the buffer, so only its own rows are copied out.
        const size_t n = size_t(bottom - top + 1) * width * 4;
        uint8_t* dst = out.rgba.data() + size_t(top) * width * 4;
        for (size_t i = 0; i < n; i += 4) {
            float a = acc[i + 3];
            // Colour 0.25 at alpha 0.5 becomes 0.5 again and is stored as 128; a pixel with almost
            // no alpha gets black instead of a division by zero.
            float un = a > 1e-6f ? 1.0f / a : 0.0f;  // back to straight alpha for the texture
            for (int k = 0; k < 3; ++k)
                dst[i + k] = uint8_t(std::lround(clamp01(acc[i + k] * un) * 255.0f));
            dst[i + 3] = uint8_t(std::lround(clamp01(a) * 255.0f));
        }
    }
    return out;
}

}  // namespace vox
