// The project's own demonstration scenes load cleanly and draw something worth looking at.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/OffscreenCanvas.h"
#include "engine/scene/Content.h"
#include "engine/testing/InputDriver.h"
#include "tests/support/ShowcaseContent.h"

using namespace vox;
using namespace vox::testing;

// Loads each scene of the content's index into one shared harness, steps it once, draws it and
// samples the picture on a coarse grid. A scene passes if it loads without an error, logs no
// unknown sprite and shows at least six different colours.
TEST(ShowcaseTest, EverySceneLoadsWithKnownSpritesAndDraws) {
    Harness h(voxtest::showcaseContent());
    for (const std::string& scene : h.engine().content().sceneIndex()) {
        // Emptied per scene, so that the warnings counted below belong to this one.
        h.clearLog();
        ASSERT_FALSE(h.loadScene(scene)) << scene;
        h.step();
        EXPECT_EQ(h.countLogged("unknown sprite", LogLevel::Warning), 0) << scene;
        OffscreenCanvas& c = renderFrame(h);
        std::set<uint32_t> colours;
        // Steps of 37 and 41 read 30 rows of 47 points, 1410 pixels instead of about two million.
        for (int y = 0; y < 1080; y += 37)
            for (int x = 0; x < 1920; x += 41) {
                Rgba8 p = c.pixel(x, y);
                colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            }
        EXPECT_GT(colours.size(), 5u) << scene << " looks empty";
    }
}
