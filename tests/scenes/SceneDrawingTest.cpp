// Every shipped scene, played for a few seconds with a voice on the microphone and its screens
// opened, looks the same drawn with the renderer's shortcuts (every frame, each drawn only where
// it changed) as drawn the plain way, pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Content.h"
#include "engine/testing/InputDriver.h"
#include "engine/testing/MicrophoneRig.h"
#include "tests/engine/render/PixelCompare.h"
#include "tests/support/CaseNames.h"

using namespace vox;

namespace {

// Buttons that open a screen or a panel over a scene, pressed in turn where the scene has them.
const char* const kPresses[] = {"PromoSlot", "SkinsSlot",     "AvatarsSlot", "ShopSlot",
                                "PassSlot",  "DetailsButton", "PauseButton", "ResumeButton"};

// The shipped scenes, as the index lists them (a scene still to come has no file yet).
std::vector<std::string> shippedScenes() {
    Content content(VOX_CONTENT_DIR);
    std::vector<std::string> out;
    for (const std::string& scene : content.sceneIndex()) {
        std::error_code ec;
        if (std::filesystem::exists(content.path("scenes/" + scene + ".json"), ec))
            out.push_back(scene);
    }
    return out;
}

struct SceneDrawingTest : ::testing::TestWithParam<std::string> {};

TEST_P(SceneDrawingTest, LooksTheSameWithTheShortcuts) {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics(h);
    SyntheticMicrophone& mic = mics.add("Test mic");
    ASSERT_FALSE(h.loadScene(GetParam()));
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas plain(render.sprites(), render.fonts());
    ASSERT_TRUE(plain.valid());
    plain.painter().setShortcuts(false);
    size_t press = 0;
    int compared = 0;
    for (int frame = 0; frame < 150; ++frame) {
        // A hum that walks, and a shout now and then that jumps.
        bool shout = frame % 90 > 80;
        mic.sine(shout ? 0.14f : 0.008f, shout ? 330.0f : 220.0f);
        if (frame % 25 == 5)
            while (press < std::size(kPresses) && !vox::testing::click(h, kPresses[press++])) {
            }
        h.step();
        // Both painters draw every frame: what they keep (pictures made at the size a sprite is
        // shown, until it has shown too many sizes) depends on the frames they have drawn.
        OffscreenCanvas& quick = render.capture();
        render.drawFrame(plain.painter());
        if (frame % 10 != 0) continue;
        SCOPED_TRACE("frame " + std::to_string(frame) + " in " + h.engine().scenes().activeName());
        ASSERT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
        ++compared;
    }
    EXPECT_EQ(compared, 15);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneDrawingTest, ::testing::ValuesIn(shippedScenes()),
                         [](const auto& info) { return voxtest::caseName(info.param); });

}  // namespace
