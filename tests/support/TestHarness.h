// A harness on the engine tests' own content folder.
#pragma once

#include "engine/testing/Harness.h"
#include "tests/support/Recorder.h"

namespace voxtest {

inline vox::testing::HarnessOptions testContent() {
    vox::testing::HarnessOptions o;
    o.contentDir = VOX_TEST_CONTENT_DIR;
    return o;
}

}  // namespace voxtest
