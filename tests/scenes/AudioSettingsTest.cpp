// The menu's mute button and volume slider, on the menu's music, across restarts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/SoundSource.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/shell/TextPrefs.h"
#include "game/shell/VolumeSettings.h"
#include "tests/scenes/MenuTestSupport.h"

using namespace vox;

namespace {

struct AudioSettingsTest : ::testing::Test, voxtest::ShippedGame {
    SoundSource* music() { return h.component<SoundSource>("MenuMusic"); }
    Slider* slider() { return h.component<Slider>("Volume"); }
    std::string prefsFile() {
        game::TextPrefs::shared(h.engine()).finishSaving();  // the mute button saves in the background
        std::ifstream in(h.dataDir() + "/PlayerPrefs.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AudioSettingsTest, FirstStartPlaysAtHalfAndStoresNothing) {
    ASSERT_TRUE(enterMenu());
    EXPECT_EQ(h.component<Image>("Mute")->sprite(), "icon_music");
    EXPECT_FLOAT_EQ(music()->volume(), 0.5f);
    EXPECT_TRUE(music()->playing());
    EXPECT_FALSE(progressStore(h.engine()).contains("Volume"));
    EXPECT_FALSE(progressStore(h.engine()).contains("_try"));
}

TEST_F(AudioSettingsTest, MuteTwiceLeavesMuteFalseInTheFile) {
    ASSERT_TRUE(enterMenu());
    const Color fill = slider()->fillColor();
    ASSERT_TRUE(vox::testing::click(h, "Mute"));
    EXPECT_FLOAT_EQ(music()->volume(), 0.0f);
    EXPECT_EQ(h.component<Image>("Mute")->sprite(), "icon_mute");
    EXPECT_NE(slider()->fillColor(), fill);  // the slider shows the music is muted
    EXPECT_NE(prefsFile().find("Mute : True : System.Boolean"), std::string::npos) << prefsFile();
    ASSERT_TRUE(vox::testing::click(h, "Mute"));
    EXPECT_EQ(h.component<Image>("Mute")->sprite(), "icon_music");
    EXPECT_EQ(slider()->fillColor(), fill);
    EXPECT_FLOAT_EQ(music()->volume(), 0.5f);  // back to the chosen volume
    EXPECT_NE(prefsFile().find("Mute : False : System.Boolean"), std::string::npos) << prefsFile();
    // The score label's read of "Score" went into the table, so the flush wrote it too.
    EXPECT_NE(prefsFile().find("Score : 0 : System.Int32"), std::string::npos) << prefsFile();
}

TEST_F(AudioSettingsTest, AVolumeOfPointThreeSurvivesARestart) {
    ASSERT_TRUE(enterMenu());
    slider()->setValue(0.3f);  // as a drag would
    EXPECT_FLOAT_EQ(music()->volume(), 0.3f);
    EXPECT_EQ(progressStore(h.engine()).readInt("_try"), 1);

    restart();
    ASSERT_TRUE(enterMenu());
    EXPECT_FLOAT_EQ(slider()->value(), 0.3f);
    EXPECT_FLOAT_EQ(music()->volume(), 0.3f);
    EXPECT_FLOAT_EQ(progressStore(h.engine()).readFloat("Volume"), 0.3f);
}

TEST_F(AudioSettingsTest, MuteHoldsAcrossARestartAndKeepsTheChosenVolume) {
    ASSERT_TRUE(enterMenu());
    slider()->setValue(0.3f);
    ASSERT_TRUE(vox::testing::click(h, "Mute"));

    restart();
    ASSERT_TRUE(enterMenu());
    EXPECT_FLOAT_EQ(music()->volume(), 0.0f);
    EXPECT_EQ(h.component<Image>("Mute")->sprite(), "icon_mute");
    EXPECT_TRUE(
        h.component<game::VolumeSettings>("Volume")->showsMuted());  // greyed from the start
    EXPECT_FLOAT_EQ(slider()->value(), 0.3f);
    EXPECT_FLOAT_EQ(progressStore(h.engine()).readFloat("Volume"), 0.3f);

    // Moving the slider while muted keeps the music silent; unmuting plays it at the new volume.
    slider()->setValue(0.7f);
    EXPECT_FLOAT_EQ(music()->volume(), 0.0f);
    ASSERT_TRUE(vox::testing::click(h, "Mute"));
    EXPECT_FLOAT_EQ(music()->volume(), 0.7f);
}

}  // namespace
