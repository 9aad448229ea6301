// From a fresh start to the menu, as a player sees it: the start screen for 3 s, the loading
// screen with its progress, then the menu.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Slider.h"
#include "tests/scenes/MenuTestSupport.h"

namespace {

struct LaunchPathTest : ::testing::Test, voxtest::ShippedGame {};

TEST_F(LaunchPathTest, StartScreenThenLoadingThenMenu) {
    ASSERT_FALSE(h.loadScene("Start"));
    EXPECT_EQ(textOf("Title"), "VOX ARCADE");
    h.stepSeconds(2.9);
    EXPECT_EQ(scene(), "Start");
    ASSERT_TRUE(h.stepUntil([&] { return scene() == "Loading"; }, 0.3));

    // The loading screen counts up in whole percents while the menu is built.
    std::set<std::string> shown;
    float lastBar = 0;
    bool barNeverFalls = true;
    bool reached = h.stepUntil(
        [&] {
            if (scene() != "Loading") return true;
            shown.insert(textOf("ProgressText"));
            if (auto* bar = h.component<vox::Slider>("LoadingBar")) {
                barNeverFalls = barNeverFalls && bar->value() >= lastBar;
                lastBar = bar->value();
            }
            return false;
        },
        5);
    ASSERT_TRUE(reached);
    EXPECT_EQ(scene(), "Menu");
    EXPECT_TRUE(barNeverFalls);
    EXPECT_GE(shown.size(), 3u);  // a real load over several frames, not a jump
    for (const std::string& t : shown) {
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t.back(), '%') << t;
        EXPECT_EQ(t.find('.'), std::string::npos) << t;
    }
    EXPECT_NE(h.find("VoiceJumpPlay"), nullptr);
}

TEST_F(LaunchPathTest, BackOnTheStartScreenQuits) {
    ASSERT_FALSE(h.loadScene("Start"));
    h.step();
    vox::testing::pressKey(h, vox::Key::Escape);
    EXPECT_TRUE(h.engine().quitRequested());
}

}  // namespace
