// Sources as the game uses them: play, play once over it, loop, stop, volume, and what the tap
// and the speakers get.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SyntheticMicrophone.h"
#include "engine/testing/MicrophoneRig.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace vox {
namespace {

using audiotest::audioOf;
using audiotest::latest;
using audiotest::rms;

// 1/60 s at 44.1 kHz.
constexpr int kFrame = 735;

// Checks a SoundSource by playing clips with known samples and reading back what was mixed. A test
// sets a clip, calls play(), steps the harness and compares the newest samples in the source's tap
// with values worked out by hand. One h.step() mixes kFrame samples, so the place reached in a
// clip follows from the number of steps. The ramp made here gives sample i the value (i + 1) *
// step, so a reading tells its own place and differs from silence from the start.
std::shared_ptr<const SoundClip> rampClip(int n, float step = 0.001f) {
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = float(i + 1) * step;
    return std::make_shared<SoundClip>("ramp", 44100, 1, std::move(v));
}

struct SourceTest : ::testing::Test {
    testing::Harness h;
    // Built from h, so it must stay declared after it: members are initialised in declaration
    // order.
    SoundSource* src = h.world().create("Speaker")->add<SoundSource>();
};

TEST_F(SourceTest, PlaysItsClipIntoTheTapInOrderAndEnds) {
    src->setClip(rampClip(1000));
    src->setVolume(0.5f);
    src->play();
    EXPECT_TRUE(src->playing());
    h.step();
    auto got = latest(*src, kFrame);
    for (int i = 0; i < kFrame; ++i)
        ASSERT_FLOAT_EQ(got[size_t(i)], float(i + 1) * 0.001f * 0.5f) << i;
    h.step();
    EXPECT_FALSE(src->playing());  // 1000 samples are done inside two frames
    // Two steps have mixed 1470 samples and the window holds the last 735, numbers 735 to 1469.
    // Clip sample 999 therefore sits at 999 - 735 = 264.
    got = latest(*src, kFrame);
    EXPECT_FLOAT_EQ(got[1000 - kFrame - 1], 1.0f * 0.5f);  // the clip's last sample…
    EXPECT_EQ(got[1000 - kFrame], 0.0f);                   // …then silence
}

TEST_F(SourceTest, LoopingClipWrapsAtItsEnd) {
    src->setClip(rampClip(500));
    src->setLoop(true);
    src->play();
    h.step(3);  // 2205 samples: four times round and 205 into the fifth
    // 2205 - 4 * 500 = 205 samples of the fifth round are done, so the last ten are clip indices
    // 195 to 204 and the ramp reads 0.196 to 0.205.
    auto got = latest(*src, 10);
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(got[size_t(i)], float(196 + i) * 0.001f);
    EXPECT_TRUE(src->playing());
}

TEST_F(SourceTest, SoundsPlayedOnceOverlapAndStopEndsThemAll) {
    auto one = std::make_shared<SoundClip>("one", 44100, 1, std::vector<float>(5000, 0.25f));
    src->playOnce(one);
    h.step();
    src->playOnce(one);  // the second starts while the first still sounds
    h.step();
    // The first sound is 1470 samples into its 5000 and the second 735, so both add up: 0.25 +
    // 0.25.
    auto got = latest(*src, 1);
    EXPECT_FLOAT_EQ(got[0], 0.5f);
    EXPECT_TRUE(src->playing());
    src->stop();
    EXPECT_FALSE(src->playing());
    // The tap still holds samples mixed before the stop. A further step fills one whole frame
    // after it, and that frame must be exactly silent.
    h.step();
    EXPECT_EQ(rms(latest(*src, kFrame)), 0.0f);
}

TEST_F(SourceTest, VolumeStaysBetweenZeroAndOneAndRampsWithoutAJump) {
    src->setVolume(3);
    EXPECT_EQ(src->volume(), 1.0f);
    src->setVolume(-1);
    EXPECT_EQ(src->volume(), 0.0f);

    src->setVolume(1);
    src->setClip(std::make_shared<SoundClip>("flat", 44100, 1, std::vector<float>(44100, 0.5f)));
    src->play();
    // One frame at full volume first, so the fade has 1 to start from. The clip lasts a second, so
    // the zero at the end comes from the volume and not from the clip running out.
    h.step();
    src->setVolume(0);  // a mute mid-sound fades over one frame instead of clicking
    h.step();
    auto got = latest(*src, kFrame);
    EXPECT_GT(got[0], 0.49f);
    EXPECT_NEAR(got[kFrame / 2], 0.25f, 0.01f);
    EXPECT_EQ(got[kFrame - 1], 0.0f);
}

TEST_F(SourceTest, HiddenObjectsStaySilent) {
    src->setClip(rampClip(5000));
    src->object().setActive(false);
    src->play();
    EXPECT_FALSE(src->playing());
    src->object().setActive(true);
    src->play();
    h.step();
    src->object().setActive(false);  // hiding it stops it
    // Just 735 of the 5000 samples have played and no step follows the hiding, so the clip's own
    // end can't explain this.
    EXPECT_FALSE(src->playing());
}

TEST_F(SourceTest, StereoClipKeepsItsChannelsAndOtherRatesAreResampled) {
    std::vector<float> lr;
    for (int i = 0; i < 2000; ++i) lr.insert(lr.end(), {0.5f, -0.5f});
    src->setClip(std::make_shared<SoundClip>("lr", 44100, 2, lr));
    src->play();
    h.step();
    EXPECT_FLOAT_EQ(latest(*src, 1, 0)[0], 0.5f);
    EXPECT_FLOAT_EQ(latest(*src, 1, 1)[0], -0.5f);

    // A 1 kHz sine recorded at 22.05 kHz still reads as 1 kHz at the output rate.
    src->setClip(
        std::make_shared<SoundClip>("low", 22050, 1, audiotest::sine(22050, 0.5f, 1000, 22050)));
    src->play();
    h.step(3);
    std::vector<float> bins(1024);
    // 1024 bins take 2048 samples, which the three steps (2205) cover. Bins are 44100 / 2048 =
    // 21.5 Hz wide, so 1 kHz falls at 46.4; without resampling it would sound at 2 kHz, near bin
    // 93.
    src->spectrum(bins, 0, SpectrumWindow::Hann);
    EXPECT_EQ(std::max_element(bins.begin(), bins.end()) - bins.begin(), 46);
    EXPECT_NEAR(rms(latest(*src, 1024)), 0.5f / std::sqrt(2.0f), 2e-3);
}

TEST_F(SourceTest, UnknownClipPlaysNothingAndSaysSoOnce) {
    src->setClipName("noSuchSound");
    src->play();
    src->play();
    h.step();
    EXPECT_FALSE(src->playing());
    EXPECT_EQ(h.countLogged("sound 'noSuchSound'", LogLevel::Warning), 1);
}

TEST_F(SourceTest, ShippedClipByNameReachesTheSpeakers) {
    src->setClipName("coin");
    src->play();
    h.step(5);
    EXPECT_GT(rms(latest(*src, 4 * kFrame)), 0.01f);
    EXPECT_GT(audioOf(h).mixer().lastPeak(), 0.0f);
    EXPECT_EQ(audioOf(h).framesMixed(), uint64_t(5 * kFrame));
}

// A scene file with a "sound" key, from a content folder of its own.
TEST(SoundScene, SoundKeyAddsAPlayingSourceAndBadValuesStopTheLoad) {
    namespace fs = std::filesystem;
    std::string dir = testing::makeTempFolder("vox-audio-scene");
    fs::create_directories(dir + "/scenes");
    std::ofstream(dir + "/settings.json") << "{}";
    std::ofstream(dir + "/scenes/index.json") << R"({"scenes": ["Music", "Loud"]})";
    std::ofstream(dir + "/sounds.json")
        << R"({"format": 1, "sounds": {"beep": {"parts": [{"wave": "sine", "freq": 440, "length": 0.5}]}}})";
    std::ofstream(dir + "/scenes/Music.json")
        << R"({"format": 1, "objects": [{"name": "Radio", "sound": {"clip": "beep", "loop": true, "playOnStart": true}},
                                         {"name": "Quiet", "sound": "beep"}]})";
    std::ofstream(dir + "/scenes/Loud.json")
        << R"({"format": 1, "objects": [{"name": "Radio", "sound": {"clip": "beep", "volume": 2}}]})";
    {
        testing::HarnessOptions o;
        o.contentDir = dir;
        testing::Harness h(o);
        ASSERT_FALSE(h.loadScene("Music"));
        // 45 * 735 = 33075 samples, while one round of the clip is 22050: without the loop the
        // radio would have ended.
        h.step(45);
        auto* radio = h.component<SoundSource>("Radio");
        ASSERT_TRUE(radio);
        EXPECT_TRUE(radio->playing());  // in its second time round the half-second clip
        EXPECT_NEAR(rms(latest(*radio, 2048)), 0.98f / std::sqrt(2.0f), 0.01f);
        // The short form, a bare clip name, sets the clip but doesn't start it.
        EXPECT_EQ(h.component<SoundSource>("Quiet")->clipName(), "beep");
        EXPECT_FALSE(h.component<SoundSource>("Quiet")->playing());

        // setVolume() clamps a value out of range, but the same value in a scene file fails the
        // load, with an error that names the key.
        auto err = h.loadScene("Loud");
        ASSERT_TRUE(err);
        EXPECT_NE(err->text().find("volume"), std::string::npos) << err->text();
    }
    // The inner block has destroyed the harness before its content folder is deleted.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vox
