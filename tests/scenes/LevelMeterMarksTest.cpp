// The voice jump's level meter shows where walking and jumping start, and the settings show the
// jump threshold in decibels: both follow the slider as it is dragged and the calibration.
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/testing/MicrophoneRig.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/modes/jump/VoiceJump.h"
#include "game/voice/SliderDbText.h"
#include "game/voice/VoiceCalibration.h"
#include "tests/support/OfferSeen.h"

using namespace vox;

namespace {

struct Meter : ::testing::Test {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};

    void enter() {
        mics.add("Test mic");
        voxtest::offerSeen(h.engine());
        ASSERT_FALSE(h.loadScene("Game"));
        h.step(2);
    }
    float markAt(const char* name) {
        UiRect* r = h.findAny(name)->get<UiRect>();
        EXPECT_EQ(r->anchorMin().x, r->anchorMax().x) << name << " is not a line";
        return r->anchorMin().x;
    }
    bool shown(const char* name) { return h.findAny(name)->activeSelf(); }
    // The figure beside the jump slider, in the settings panel.
    std::string valueText() {
        if (!h.find("JumpThresholdValue")) {
            EXPECT_TRUE(vox::testing::click(h, "DetailsButton"));
            h.stepSeconds(0.5);
        }
        return h.findAny("JumpThresholdValue")->get<Text>()->text();
    }
};

TEST(SliderDbText, Formats) {
    struct Case {
        float db;
        const char* text;
    } cases[] = {{-15, "\u221215 дБ"},
                 {-12.5f, "\u221212.5 дБ"},
                 {0, "0 дБ"},
                 {20, "20 дБ"},
                 {-0.04f, "0 дБ"}};
    for (const Case& c : cases) EXPECT_EQ(game::SliderDbText::format(c.db), c.text) << c.db;
}

TEST_F(Meter, MarksTheJumpersOwnThresholdsWithoutACalibration) {
    enter();
    // The bar runs from −100 dB to 0 dB: walking from −60, jumping from −15, no walking over −9.
    EXPECT_FLOAT_EQ(markAt("WalkMark"), 0.4f);
    EXPECT_FLOAT_EQ(markAt("JumpMark"), 0.85f);
    UiRect* loud = h.findAny("MeterTooLoud")->get<UiRect>();
    EXPECT_FLOAT_EQ(loud->anchorMin().x, 0.91f);
    EXPECT_EQ(valueText(), "\u221215 дБ");
}

TEST_F(Meter, DraggingTheSliderMovesTheMarkAndTheFigure) {
    enter();
    EXPECT_EQ(valueText(), "\u221215 дБ");  // opens the panel
    Slider* slider = h.findAny("JumpSlider")->get<Slider>();
    const Rect r = slider->rect();
    // From the handle at −15 dB to 60 % along the track (about −4 dB).
    const Vec2 from{r.x + r.w * slider->normalizedValue(), r.y + r.h / 2};
    vox::testing::drag(h, from, {r.x + r.w * 0.6f, r.y + r.h / 2});
    h.step();
    const float value = slider->value();
    ASSERT_GT(value, -10) << "the drag did not move the slider";
    ASSERT_LT(value, 0);
    EXPECT_FLOAT_EQ(h.findAny("PlayerSprite")->get<game::VoiceJump>()->dbValJumpRange, value);
    EXPECT_NEAR(markAt("JumpMark"), (value + 100) / 100, 1e-5f);
    EXPECT_EQ(valueText(), game::SliderDbText::format(value));
}

TEST_F(Meter, MarksTheCalibratedThresholds) {
    game::VoiceCalibration{-45, -25, 0}.save(h.engine());
    enter();
    EXPECT_FLOAT_EQ(markAt("WalkMark"), 0.65f);
    EXPECT_FLOAT_EQ(markAt("JumpMark"), 0.87f);
    EXPECT_EQ(valueText(), "\u221213 дБ");
    // A held shout walks now: nothing on the bar stops the walk.
    EXPECT_FALSE(shown("MeterTooLoud"));
    EXPECT_TRUE(shown("MeterLoud"));
}

}  // namespace
