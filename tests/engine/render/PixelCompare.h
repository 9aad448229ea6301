// Comparing two drawings pixel for pixel, with a readable account of where they differ.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/SpriteLibrary.h"

namespace voxtest {

inline ::testing::AssertionResult samePixels(const vox::Pixels& a, const vox::Pixels& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size())
        return ::testing::AssertionFailure() << "the drawings differ in size";
    size_t differ = 0, first = 0;
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 4; ++k)
            d = std::max(d, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        if (d == 0) continue;
        if (differ++ == 0) first = i / 4;
        worst = std::max(worst, d);
    }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differ << " pixels differ (by up to " << worst << "), the first at x "
           << first % size_t(a.width) << ", y " << first / size_t(a.width) << " from the top";
}

}  // namespace voxtest
