// The loading screen's figures: the engine's 0 … 0.9 shown as 0 … 100 whole percent.
#include <gtest/gtest.h>

#include "engine/runtime/SceneManager.h"
#include "game/shell/Loading.h"
#include "tests/support/TempContent.h"

using game::Loading;

// Progress is divided by 0.9 and rounded to the nearest percent: 0.6 gives 66.7 and shows 67%,
// while 0.004 gives 0.44 and shows 0%.
TEST(LoadingTest, PercentTextIsWholeAndRounded) {
    struct Case {
        float progress;
        const char* text;
    } cases[] = {{0.0f, "0%"},  {0.45f, "50%"}, {0.9f, "100%"},  {0.3f, "33%"},
                 {0.6f, "67%"}, {0.004f, "0%"}, {0.896f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(Loading::percentText(c.progress), c.text) << c.progress;
    EXPECT_FLOAT_EQ(Loading::shown(0.45f), 0.5f);
    EXPECT_FLOAT_EQ(Loading::shown(0.9f), 1.0f);
}

// Menu is listed in the index and its file exists, so the load fails only when its component of
// type "Nothing" has to be built.
TEST(LoadingTest, AMenuThatCannotBeBuiltEndsTheWaitWithAnError) {
    voxtest::TempContent content;
    content.write("scenes/index.json", R"({ "scenes": ["Loading", "Menu"] })");
    content.write(
        "scenes/Loading.json",
        R"({ "format": 1, "objects": [ { "name": "L", "components": [ { "type": "Loading" } ] } ] })");
    content.write(
        "scenes/Menu.json",
        R"({ "format": 1, "objects": [ { "name": "M", "components": [ { "type": "Nothing" } ] } ] })");
    auto h = content.harness();
    ASSERT_FALSE(h->loadScene("Loading"));
    h->stepSeconds(1);
    EXPECT_TRUE(h->logged("Loading: the menu could not be loaded", vox::LogLevel::Error));
    EXPECT_EQ(h->engine().scenes().activeName(), "Loading");
    // No routine may be left waiting after the failure, or the loading screen would go on polling
    // a load that has ended.
    EXPECT_EQ(h->world().routineCount(), 0u);
}
