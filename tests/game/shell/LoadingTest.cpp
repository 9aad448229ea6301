// The loading screen's figures: the engine's 0 … 0.9 shown as 0 … 100 whole percent.
#include <gtest/gtest.h>

#include "game/shell/Loading.h"

using game::Loading;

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
