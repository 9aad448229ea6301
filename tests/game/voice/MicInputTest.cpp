// The microphone chooser of the shipped voice input: which microphone it records, what it logs, how
// it copes with a stored pick that is gone, a device that refuses, one that never delivers.
#include "game/voice/MicInput.h"

#include <cmath>
#include <numbers>

#include "engine/audio/SoundSource.h"
#include "engine/testing/InputDriver.h"
#include "tests/game/voice/VoiceSceneFixture.h"

namespace {

using voicetest::VoiceScene;
using MicChooser = VoiceScene;

// Nothing is stored yet, so the pick reads as 0, the first entry in the order the rig added the
// microphones. Only the chosen device may be open.
TEST_F(MicChooser, FreshStoreRecordsTheFirstOfTwoMicrophones) {
    auto& a = mics.add("Mic A");
    auto& b = mics.add("Mic B");
    a.sine(0.3f, 440);
    enter();
    EXPECT_EQ(mic().options, (std::vector<std::string>{"Mic A", "Mic B"}));
    EXPECT_EQ(mic().micDropdown->options(), mic().options) << "the player sees both";
    EXPECT_EQ(mic().micDropdown->selectedText(), "Mic A");
    EXPECT_EQ(mic().microphone, "Mic A");
    EXPECT_TRUE(h.logged("True"));
    h.step(3);
    EXPECT_TRUE(h.logged("recording started with Mic A"));
    EXPECT_TRUE(a.isOpen());
    EXPECT_FALSE(b.isOpen());
    EXPECT_TRUE(mic().audioSource->playing());
    h.step(30);
    // A sine of amplitude 0.3 has an RMS of about 0.212, which is some 6.5 dB over the 0.1
    // reference, so a positive level shows that Mic A's sound reaches the analyser.
    EXPECT_GT(analyser().dbValue, 0.0f);
}

TEST_F(MicChooser, PickingTheSecondRestartsRecordingWithIt) {
    auto& a = mics.add("Mic A");
    auto& b = mics.add("Mic B");
    a.silence();
    b.sine(0.3f, 440);
    enter();
    h.step(30);
    // The floor value shows that silent Mic A is the one being measured, although Mic B is already
    // sounding.
    EXPECT_EQ(analyser().dbValue, -160.0f);
    h.clearLog();

    // The player opens the list and clicks its second row.
    ASSERT_TRUE(vox::testing::click(h, "MicDropdown"));
    ASSERT_TRUE(mic().micDropdown->isOpen());
    const vox::Rect list = mic().micDropdown->listRect();
    // The list's y runs upwards from its bottom edge, so with two rows a quarter of the height is
    // the middle of the lower row, Mic B. Three quarters would hit Mic A.
    vox::testing::clickAt(h, {list.x + list.w / 2, list.y + list.h * 0.25f});
    EXPECT_EQ(mic().micDropdown->selectedText(), "Mic B");
    EXPECT_EQ(mic().microphone, "Mic B");
    EXPECT_TRUE(b.isOpen());
    EXPECT_FALSE(a.isOpen()) << "the microphone given up stays open";
    h.step(30);
    EXPECT_EQ(h.countLogged("recording started with Mic B"), 1);
    // 0.3/√2 is about 0.212, or 6.53 dB over 0.1. The tolerance leaves room for a measured window
    // that does not hold whole periods of 440 Hz.
    EXPECT_NEAR(analyser().dbValue, 20 * std::log10(0.3f / std::numbers::sqrt2_v<float> / 0.1f),
                0.2f);

    // An entry past the list changes nothing.
    mic().micDropdownValueChangedHandler(2);
    // With two microphones the valid entries are 0 and 1, so 2 is the first one past the end. It
    // must leave the current pick alone and only log a warning.
    EXPECT_EQ(mic().microphone, "Mic B");
    EXPECT_TRUE(h.logged("microphone entry 2 is not in the list", vox::LogLevel::Warning));
}

// The stored pick is an index into the list. One past the end (2) and a negative one (-1) both
// fall back to entry 0 with a warning, while a valid index must not warn.
TEST_F(MicChooser, StoredPickIsUsedWhileItExistsAndFallsBackOtherwise) {
    struct Case {
        int stored;
        const char* expected;
        bool warns;
    } cases[] = {{1, "Mic B", false}, {2, "Mic A", true}, {-1, "Mic A", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case starts the game anew, and the rig is installed and filled again after the
        // restart. The pick has to be in the store before enter(), because the first frame reads
        // it.
        h.restart();
        mics.install();
        mics.add("Mic A");
        mics.add("Mic B");
        store().writeInt("microphone", c.stored);
        h.clearLog();
        enter();
        EXPECT_EQ(mic().microphone, c.expected);
        EXPECT_EQ(h.logged("is not among the 2 microphones; using Mic A", vox::LogLevel::Warning),
                  c.warns);
        h.step(3);
        EXPECT_TRUE(h.logged(std::string("recording started with ") + c.expected));
    }
}

TEST_F(MicChooser, StoredThresholdIsReadAtStartAndTheSliderOverridesIt) {
    mics.add("Mic A");
    store().writeFloat("threshold", 0.25f);
    enter();
    EXPECT_FLOAT_EQ(mic().minThreshold, 0.25f);
    // No frame is stepped after this, so the slider's change must reach minThreshold at once.
    mic().thresholdSlider->setValue(0.5f);
    EXPECT_FLOAT_EQ(mic().minThreshold, 0.5f);
    EXPECT_FLOAT_EQ(store().readFloat("threshold"), 0.25f)
        << "the slider's value lasts for the scene";
}

TEST_F(MicChooser, NoMicrophoneAtAllRecordsNothing) {
    enter();
    h.step(10);
    // The chooser's own list stays empty. The single row checked below belongs to the dropdown
    // widget alone, so it must not be taken for a microphone.
    EXPECT_TRUE(mic().options.empty());
    EXPECT_TRUE(h.logged("False"));
    EXPECT_TRUE(h.logged("(no microphone) doesn't work!", vox::LogLevel::Warning));
    // Two spaces after the bracket are what an empty name would leave in the message; the
    // placeholder name has to stand there instead.
    EXPECT_FALSE(h.logged("]  doesn't work!", vox::LogLevel::Warning));
    // The dropdown says so rather than showing a blank line.
    auto* d = h.component<vox::Dropdown>("MicDropdown");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->options().size(), 1u);
    EXPECT_EQ(d->options()[0], "Нет микрофона");
    EXPECT_FALSE(mic().recording());
    EXPECT_EQ(analyser().dbValue, -160.0f);
    EXPECT_EQ(analyser().pitchValue, 0.0f);
}

// The device is listed but cannot be opened, so the warning carries its name and the audio source
// must not start.
TEST_F(MicChooser, RefusedDeviceSaysItDoesNotWork) {
    mics.add("Mic A").setFailsToOpen(true);
    enter();
    EXPECT_TRUE(h.logged("False"));
    EXPECT_TRUE(h.logged("Mic A doesn't work!", vox::LogLevel::Warning));
    EXPECT_FALSE(mic().audioSource->playing());
}

TEST_F(MicChooser, AMicrophoneThatDeliversLateStillDrivesTheMeterAndTheCharacter) {
    mics.add("Mic A").feed({});  // opens, then hands over nothing, as behind a permission prompt
    enter();
    EXPECT_TRUE(h.logged("True"));
    // enter() has already run one frame, so 1.9 s stays just short of the 2 s limit and the next
    // 0.2 s crosses it.
    h.stepSeconds(1.9);
    EXPECT_FALSE(h.logged("no sound from Mic A"));
    h.stepSeconds(0.2);
    EXPECT_TRUE(h.logged("no sound from Mic A within 2 s", vox::LogLevel::Warning));
    EXPECT_FALSE(mic().audioSource->playing());
    h.stepSeconds(3);
    EXPECT_TRUE(noticeShown());

    // Five seconds in, the player hums: nobody picks the microphone again.
    const float x0 = h.find("PlayerSprite")->position().x;
    // Amplitude 0.05 is an RMS of about 0.035, or -9 dB, well over the -40 dB checked below. The
    // steady 220 Hz tone also serves as the hum that moves the character.
    mics.get("Mic A")->sine(0.05f, 220);
    h.stepSeconds(1);
    // The log is not cleared in this test, so both counts cover it from the start: one late
    // recording start and one warning, not one per retry or frame.
    EXPECT_EQ(h.countLogged("recording started with Mic A"), 1);
    EXPECT_EQ(h.countLogged("no sound from Mic A within 2 s"), 1) << "said once";
    EXPECT_TRUE(mic().audioSource->playing());
    EXPECT_GT(analyser().dbValue, -40.0f);
    EXPECT_FALSE(noticeShown());
    EXPECT_GT(h.find("PlayerSprite")->position().x, x0 + 0.5f) << "the hum walks the character";
}

// Choosing the row that is already selected must still count as a pick. The log is kept, so the
// count goes from 1 to 2.
TEST_F(MicChooser, PickingTheMicrophoneInUseAgainStartsItOver) {
    mics.add("Mic A").sine(0.3f, 440);
    enter();
    h.step(3);
    EXPECT_EQ(h.countLogged("recording started with Mic A"), 1);
    ASSERT_TRUE(vox::testing::click(h, "MicDropdown"));
    const vox::Rect list = mic().micDropdown->listRect();
    vox::testing::clickAt(h, {list.x + list.w / 2, list.y + list.h / 2});  // its only row
    h.step(3);
    EXPECT_EQ(h.countLogged("recording started with Mic A"), 2);
    EXPECT_TRUE(mic().audioSource->playing());
}

TEST_F(MicChooser, OwnMeasurements) {
    // One cycle over the 16384 samples an 8192-bin spectrum reads: the peak sits in bin 1,
    // which reads as 1 × 44100 / 8192 = 5.38, truncated to 5 Hz.
    auto& a = mics.add("Mic A");
    a.sine(0.5f, 44100.0f / 16384.0f);
    enter();
    // One cycle at 2.69 Hz lasts about 0.37 s, so after 0.6 s the 16384 samples hold a full cycle.
    h.stepSeconds(0.6);
    EXPECT_EQ(mic().GetFundamentalFrequency(), 5.0f);
    EXPECT_EQ(mic().frequency, 5.0f);
    // Above the threshold nothing counts: 0 Hz.
    mic().minThreshold = 0.9f;
    EXPECT_EQ(mic().GetFundamentalFrequency(), 0.0f);

    // The mean magnitude of a sine is 2A/π.
    a.sine(0.5f, 1000);
    h.stepSeconds(0.1);
    // For amplitude 0.5 this is about 0.318.
    EXPECT_NEAR(mic().GetAveragedVolume(), 2 * 0.5f / std::numbers::pi_v<float>, 0.01f);
}

}  // namespace
