// The voice jump's ⚙ panel driven by a recorded input script, the way a player taps it: every
// press of ⚙ opens or closes it, its own close button closes it, and once it has slid away a tap
// where its slider was moves nothing. A panel left open is open again after the scene reloads.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Slider.h"
#include "game/modes/jump/DetailsPanel.h"
#include "game/modes/jump/GameManager.h"
#include "tests/support/OfferSeen.h"

using namespace vox;
using game::DetailsPanel;

namespace {

const std::string kScript = std::string(VOX_SOURCE_DIR) + "/tests/scenes/settings-panel.json";

vox::testing::HarnessOptions scripted() {
    vox::testing::HarnessOptions o;
    o.options.extra["--input-script"] = {kScript};
    return o;
}

struct SettingsPanelTest : ::testing::Test {
    vox::testing::Harness h{scripted()};
    DetailsPanel& panel() { return *h.findAny("DetailsPanel")->get<DetailsPanel>(); }
    bool cardShown() { return h.findAny("DetailsCard")->activeSelf(); }
    float threshold() { return h.findAny("JumpSlider")->get<Slider>()->value(); }
    // Runs on to `t` seconds from the start of the run.
    void until(double t) { h.stepSeconds(t - h.time().unscaledTime); }
};

TEST_F(SettingsPanelTest, EveryPressOpensOrClosesIt) {
    ASSERT_TRUE(std::filesystem::exists(kScript)) << kScript;
    voxtest::offerSeen(h.engine());
    ASSERT_FALSE(h.loadScene("Game"));
    const float before = threshold();
    until(1.9);
    EXPECT_FALSE(panel().isOpen());
    EXPECT_FALSE(cardShown());

    struct Moment {
        double at;
        bool open;
    } moments[] = {{2.3, true}, {2.9, false}, {3.5, true}, {4.1, false}, {4.7, false}, {5.3, true}};
    for (const Moment& m : moments) {
        until(m.at);
        EXPECT_EQ(panel().isOpen(), m.open) << "at " << m.at << " s";
    }
    // A closed panel's card goes once it has slid out, so the tap at 4.4 s landed on nothing.
    EXPECT_FLOAT_EQ(threshold(), before);
    EXPECT_EQ(h.countLogged("input script: press Details"), 5);
    until(5.6);
    EXPECT_TRUE(cardShown());
}

TEST(SettingsPanelReload, APanelLeftOpenIsOpenAndInPlaceAfterTheReload) {
    vox::testing::Harness h;
    ASSERT_FALSE(h.loadScene("Game"));
    h.step();
    h.findAny("GameManager")->get<game::GameManager>()->ShowHideDetail();
    h.stepSeconds(1);
    ASSERT_TRUE(h.findAny("DetailsPanel")->get<DetailsPanel>()->isOpen());

    ASSERT_FALSE(h.loadScene("Game"));  // what a fall does two seconds after the splash
    h.step(2);
    Object* again = h.findAny("DetailsPanel");
    EXPECT_TRUE(again->get<DetailsPanel>()->isOpen());
    EXPECT_TRUE(h.findAny("DetailsCard")->activeSelf());
    EXPECT_EQ(again->get<Animator>()->offset(), (Vec2{0, 0}));  // already in, not sliding
}

}  // namespace
