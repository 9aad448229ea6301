// The menu's screens prepared ahead while it sits idle: the first frame of each renders no new
// text but the values its scripts write as it opens (the wallet, prices).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "tests/scenes/MenuTestSupport.h"

using namespace vox;
using vox::testing::click;

namespace {

struct ScreensAheadTest : ::testing::Test, voxtest::ShippedGame {
    // Frames drawn as a window draws them, every frame.
    Painter& frames(int n) {
        auto& render = *h.engine().module<RenderModule>();
        for (int i = 0; i < n; ++i) {
            h.step();
            render.capture();
        }
        return render.capture().painter();
    }
    // Every label of the scene, shown or not, with its text.
    std::map<const Text*, std::string> labels() {
        std::map<const Text*, std::string> out;
        for (Object* o : h.world().objects())
            if (const Text* t = o->get<Text>()) out[t] = t->text();
        return out;
    }
};

TEST_F(ScreensAheadTest, EachScreenShowsItsFirstFrameWithItsTextMade) {
    for (const char* slot : {"SkinsSlot", "AvatarsSlot", "ShopSlot", "PassSlot", "PromoSlot"}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(enterMenu());
        UiModule& ui = *h.engine().module<UiModule>();
        ui.prepareScreensAhead();
        ASSERT_GE(ui.screensAhead(), 5u);
        Painter& p = frames(10);  // every screen prepared in turn
        const size_t texts = p.cachedTextCount();
        const std::map<const Text*, std::string> before = labels();
        ASSERT_TRUE(click(h, slot));
        frames(1);
        size_t written = 0;
        for (const auto& [t, text] : labels()) written += !before.count(t) || before.at(t) != text;
        EXPECT_LE(p.cachedTextCount(), texts + written);
    }
}

TEST_F(ScreensAheadTest, TheTextMadeAheadGoesWithTheMenu) {
    ASSERT_TRUE(enterMenu());
    h.engine().module<UiModule>()->prepareScreensAhead();
    Painter& p = frames(10);
    const size_t texts = p.cachedTextCount();
    // Leaving the menu keeps only what its last frame drew (the shown labels, one screen's).
    ASSERT_FALSE(h.loadScene("Game"));
    EXPECT_LT(p.cachedTextCount(), texts / 2);
}

}  // namespace
