// Turning pictures with a bilinear filter.
#include "engine/render/TurnPicture.h"

#include <cmath>
#include <cstdint>

namespace vox {

// Works backwards: each output pixel's centre is turned back by the angle, then unflipped, and the
// four source pixels around that spot are mixed. The pivot goes forwards, flipped and then turned
// about the same centres, so it stays on the same point of the picture.
Pixels turnPixels(const Pixels& in, float degrees, bool flipX, bool flipY, Vec2 pivot,
                  Vec2& pivotOut) {
    float c = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
    float w = float(in.width), h = float(in.height);
    Pixels out;
    // The turned picture's bounding box plus a pixel on each side for the soft edge: 10 by 4 at 0
    // degrees gives 12 by 6.
    out.width = int(std::ceil(std::fabs(w * c) + std::fabs(h * sn))) + 2;
    out.height = int(std::ceil(std::fabs(w * sn) + std::fabs(h * c))) + 2;
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    Vec2 cin{w * 0.5f, h * 0.5f}, cout{float(out.width) * 0.5f, float(out.height) * 0.5f};
    Vec2 p = pivot - cin;
    if (flipX) p.x = -p.x;
    if (flipY) p.y = -p.y;
    pivotOut = cout + rotate(p, degrees);
    auto sample = [&](int x, int y, int k) -> float {
        // Clear outside the source, so edges fade out.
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
            // Floor, not a cast alone: -0.3 must give -1, or the fade at the left and top would be
            // lost.
            int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            float fx = sx - float(x0), fy = sy - float(y0);
            float acc[4];
            for (int k = 0; k < 4; ++k)
                acc[k] = lerp(lerp(sample(x0, y0, k), sample(x0 + 1, y0, k), fx),
                              lerp(sample(x0, y0 + 1, k), sample(x0 + 1, y0 + 1, k), fx), fy);
            uint8_t* dst = &out.rgba[(size_t(oy) * size_t(out.width) + size_t(ox)) * 4];
            // Back to straight alpha; a clear pixel becomes black instead of dividing by zero.
            float un = acc[3] > 1e-6f ? 1.0f / acc[3] : 0.0f;
            for (int k = 0; k < 3; ++k)
                dst[k] = uint8_t(std::lround(clamp01(acc[k] * un) * 255.0f));
            dst[3] = uint8_t(std::lround(clamp01(acc[3]) * 255.0f));
        }
    return out;
}

}  // namespace vox
