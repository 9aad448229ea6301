// Comparing two drawings pixel for pixel, with a readable account of where they differ.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/SpriteLibrary.h"

namespace voxtest {

// Checks the sizes first, then walks both buffers four bytes, one pixel, at a time and returns a
// result that fits straight into ASSERT_TRUE. A pixel differs as soon as one channel, alpha
// included, is off by 1; the failure text gives the count, the largest channel gap and the box
// around the differing pixels.
inline ::testing::AssertionResult samePixels(const vox::Pixels& a, const vox::Pixels& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size())
        return ::testing::AssertionFailure() << "the drawings differ in size";
    size_t differ = 0;
    // The box starts inside out, so the first differing pixel sets all four edges.
    int worst = 0, x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 4; ++k)
            d = std::max(d, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        if (d == 0) continue;
        ++differ;
        worst = std::max(worst, d);
        // With a width of 1920, byte 7688 is pixel 1922, which gives x 2 and y 1.
        int x = int(i / 4 % size_t(a.width)), y = int(i / 4 / size_t(a.width));
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differ << " pixels differ (by up to " << worst << "), within x " << x0 << " to " << x1
           << ", y " << y0 << " to " << y1 << " from the top";
}

}  // namespace voxtest
