// The content folder of the render, widget and input tests: the showcase scene and the widget
// test scene (tests/showcase).
#pragma once

#include <string>

#include "engine/testing/Harness.h"

namespace voxtest {

inline std::string showcaseDir() {
    return std::string(VOX_TEST_CONTENT_DIR) + "/../showcase";
}

inline vox::testing::HarnessOptions showcaseContent() {
    vox::testing::HarnessOptions o;
    o.contentDir = showcaseDir();
    return o;
}

}  // namespace voxtest
