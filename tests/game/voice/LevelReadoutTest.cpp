// The level figures beside the meter.
#include "game/voice/LevelReadout.h"

#include <cmath>

#include "tests/game/voice/VoiceSceneFixture.h"

namespace {

using game::LevelReadout;

TEST(LevelReadout, Formats) {
    // Each row pins one rule. The number is rounded to one decimal, so -42.46 reads 42.5; the
    // minus is U+2212, not a hyphen; a gain gets a plus. -0.04 rounds to zero and loses its sign.
    // Exactly -160, the silence floor, and NaN become a dash, while -159.9 is still printed.
    struct Case {
        float db;
        const char* text;
    } dbCases[] = {{-42.46f, "\u221242.5 дБ"}, {-159.9f, "\u2212159.9 дБ"}, {-160.0f, "\u2014 дБ"},
                   {-0.04f, "0.0 дБ"},         {10.94f, "+10.9 дБ"},        {NAN, "\u2014 дБ"}};
    for (const Case& c : dbCases) EXPECT_EQ(LevelReadout::formatDb(c.db), c.text) << c.db;
    EXPECT_EQ(LevelReadout::formatHz(440.4f), "440 Гц");
    EXPECT_EQ(LevelReadout::formatHz(0.0f), "\u2014 Гц");  // nothing stood out: no pitch
}

using Readout = voicetest::VoiceScene;

TEST_F(Readout, ShowsTheAnalysersFigures) {
    mics.add("Mic A").sine(0.3f, 440);
    enter();
    h.stepSeconds(0.5);
    auto* db = h.component<vox::Text>("VoiceLevelDb");
    auto* hz = h.component<vox::Text>("VoicePitchHz");
    ASSERT_TRUE(db && hz);
    // Refreshed ten times a second, so at most a few frames behind the analyser.
    std::string t = db->text();
    ASSERT_TRUE(t.ends_with(" дБ")) << t;
    // U+2212 takes three bytes in UTF-8 and std::stof knows only the ASCII hyphen, so all three
    // are swapped for one. The unit can stay, as stof stops at the space before it.
    if (t.starts_with("\u2212")) t.replace(0, 3, "-");
    EXPECT_NEAR(std::stof(t), analyser().dbValue, 0.2f) << db->text();
    EXPECT_NEAR(std::stof(hz->text()), analyser().pitchValue, 5.0f) << hz->text();
}

TEST_F(Readout, SilenceShowsDashesNotTheFloor) {
    mics.add("Mic A").silence();
    enter();
    h.stepSeconds(0.5);
    EXPECT_EQ(h.component<vox::Text>("VoiceLevelDb")->text(), "\u2014 дБ");
    EXPECT_EQ(h.component<vox::Text>("VoicePitchHz")->text(), "\u2014 Гц");
}

}  // namespace
