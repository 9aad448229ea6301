// Turning pictures with a bilinear filter.
//
// A turned picture is made on the frame that first shows it at that angle, so this is written for
// speed, with every result the same bits as the plain per-pixel formula: the turn's sine and
// cosine worked out once, a source pixel's premultiplied value read from a table of the very
// quotients the formula divides out, output pixels whose four samples are all clear (the corners
// outside the turned picture, its clear parts) left as the zeros they start as, and the floor and
// rounding done without library calls for the values they can take here.
#include "engine/render/TurnPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vox {

namespace {

// v / 255 for every byte, as the formula divides it.
const std::array<float, 256>& quotients() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int v = 0; v < 256; ++v) t[size_t(v)] = float(v) / 255.0f;
        return t;
    }();
    return table;
}

// floor(v) for a finite v well inside int's range.
inline int floorToInt(float v) {
    int t = int(v);
    return float(t) > v ? t - 1 : t;
}

// std::lround(v) for 0 <= v <= 255: the fraction below is exact, and a half rounds up.
inline uint8_t roundByte(float v) {
    int t = int(v);
    return uint8_t(v - float(t) >= 0.5f ? t + 1 : t);
}

}  // namespace

Pixels turnPixels(const Pixels& in, float degrees, bool flipX, bool flipY, Vec2 pivot,
                  Vec2& pivotOut) {
    Pixels out;
    turnPixels(in, degrees, flipX, flipY, pivot, pivotOut, out);
    return out;
}

void turnPixels(const Pixels& in, float degrees, bool flipX, bool flipY, Vec2 pivot,
                Vec2& pivotOut, Pixels& out) {
    float c = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
    float w = float(in.width), h = float(in.height);
    out.width = int(std::ceil(std::fabs(w * c) + std::fabs(h * sn))) + 2;
    out.height = int(std::ceil(std::fabs(w * sn) + std::fabs(h * c))) + 2;
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    Vec2 cin{w * 0.5f, h * 0.5f}, cout{float(out.width) * 0.5f, float(out.height) * 0.5f};
    Vec2 p = pivot - cin;
    if (flipX) p.x = -p.x;
    if (flipY) p.y = -p.y;
    pivotOut = cout + rotate(p, degrees);
    if (in.width <= 0 || in.height <= 0) return;

    // Back from the output into the source: the turn by -degrees, as rotate() makes it.
    const float back = -degrees;
    const float bc = std::cos(back * kDegToRad), bs = std::sin(back * kDegToRad);
    const std::array<float, 256>& q255 = quotients();
    const int iw = in.width, ih = in.height;
    const uint8_t* src = in.rgba.data();
    // A source pixel's channel k, premultiplied; 0 outside the picture.
    auto at = [&](int x, int y) -> const uint8_t* {
        return x < 0 || y < 0 || x >= iw || y >= ih
                   ? nullptr
                   : src + (size_t(y) * size_t(iw) + size_t(x)) * 4;
    };
    auto premul = [&](const uint8_t* q, int k) -> float {
        if (!q) return 0.0f;
        return k == 3 ? q255[q[3]] : q255[q[k]] * q255[q[3]];
    };
    uint8_t* dst = out.rgba.data();
    for (int oy = 0; oy < out.height; ++oy) {
        const float oyUp = float(out.height - oy) - 0.5f - cout.y;
        for (int ox = 0; ox < out.width; ++ox, dst += 4) {
            // Output pixel centre, y up from the bottom, back into the source.
            const float oxc = float(ox) + 0.5f - cout.x;
            float qx = oxc * bc - oyUp * bs, qy = oxc * bs + oyUp * bc;
            if (flipX) qx = -qx;
            if (flipY) qy = -qy;
            float sx = qx + cin.x - 0.5f, syUp = qy + cin.y - 0.5f;
            float sy = h - 1.0f - syUp;  // source rows run top to bottom
            int x0 = floorToInt(sx), y0 = floorToInt(sy);
            if (x0 < -1 || y0 < -1 || x0 >= iw || y0 >= ih) continue;  // nothing of it reaches
            const uint8_t* p00 = at(x0, y0);
            const uint8_t* p10 = at(x0 + 1, y0);
            const uint8_t* p01 = at(x0, y0 + 1);
            const uint8_t* p11 = at(x0 + 1, y0 + 1);
            // Four clear samples make a clear pixel, which it already is.
            if ((p00 ? p00[3] : 0) == 0 && (p10 ? p10[3] : 0) == 0 && (p01 ? p01[3] : 0) == 0 &&
                (p11 ? p11[3] : 0) == 0)
                continue;
            float fx = sx - float(x0), fy = sy - float(y0);
            float acc[4];
            for (int k = 0; k < 4; ++k)
                acc[k] = lerp(lerp(premul(p00, k), premul(p10, k), fx),
                              lerp(premul(p01, k), premul(p11, k), fx), fy);
            float un = acc[3] > 1e-6f ? 1.0f / acc[3] : 0.0f;
            for (int k = 0; k < 3; ++k) dst[k] = roundByte(clamp01(acc[k] * un) * 255.0f);
            dst[3] = roundByte(clamp01(acc[3]) * 255.0f);
        }
    }
}

Pixels cropToVisible(const Pixels& in, int& left, int& top) {
    const int w = in.width, h = in.height;
    auto visible = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, in.rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4, 4);
        return v != 0;
    };
    int x0 = w, x1 = -1, y0 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        int first = 0;
        while (first < w && !visible(first, y)) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (!visible(last, y)) --last;
        if (y0 < 0) y0 = y;
        y1 = y;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
    }
    Pixels out;
    if (y0 < 0) {  // nothing shows: one clear pixel stands for it
        left = top = 0;
        out.width = out.height = 1;
        out.rgba.assign(4, 0);
        return out;
    }
    left = x0;
    top = y0;
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    const size_t row = size_t(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * row,
                    in.rgba.data() + ((size_t(y0 + y) * size_t(w)) + size_t(x0)) * 4, row);
    return out;
}

Pixels uncrop(const Pixels& in, int left, int top, int width, int height) {
    Pixels out;
    out.width = width;
    out.height = height;
    out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    const size_t row = size_t(in.width) * 4;
    for (int y = 0; y < in.height; ++y)
        std::memcpy(out.rgba.data() + ((size_t(top + y) * size_t(width)) + size_t(left)) * 4,
                    in.rgba.data() + size_t(y) * row, row);
    return out;
}

Pixels mirrorPixels(const Pixels& in, bool flipX, bool flipY) {
    Pixels out;
    out.width = in.width;
    out.height = in.height;
    out.rgba.resize(in.rgba.size());
    const size_t row = size_t(in.width) * 4;
    for (int y = 0; y < in.height; ++y) {
        const uint8_t* from = in.rgba.data() + size_t(flipY ? in.height - 1 - y : y) * row;
        uint8_t* to = out.rgba.data() + size_t(y) * row;
        if (!flipX) {
            std::memcpy(to, from, row);
            continue;
        }
        for (int x = 0; x < in.width; ++x)
            std::memcpy(to + size_t(x) * 4, from + size_t(in.width - 1 - x) * 4, 4);
    }
    return out;
}

}  // namespace vox
