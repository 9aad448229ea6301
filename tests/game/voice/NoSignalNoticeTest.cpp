// The notice a player gets when the microphone gives nothing at all.
#include "game/voice/NoSignalNotice.h"

#include "tests/game/voice/VoiceSceneFixture.h"

namespace {

using voicetest::VoiceScene;
using NoSignal = VoiceScene;

TEST_F(NoSignal, AppearsAfterThreeSecondsOfSilenceAndGoesWithSound) {
    auto& a = mics.add("Mic A");
    a.silence();
    enter();
    // The character stays out of the way: a hum would walk it into the first spikes, and the
    // reload after a death would restart the count.
    h.find("PlayerSprite")->setActive(false);
    EXPECT_FALSE(noticeShown());
    h.stepSeconds(2.9);
    EXPECT_FALSE(noticeShown());
    h.stepSeconds(0.2);
    EXPECT_TRUE(noticeShown());

    a.sine(0.2f, 300);
    EXPECT_TRUE(h.stepUntil([&] { return !noticeShown(); }, 0.1))
        << "sound hides it within a few frames";

    // Quiet is not silence: a faint hiss keeps it away.
    a.noise(0.0005f);
    h.stepSeconds(4);
    EXPECT_FALSE(noticeShown());
    // And a fresh silence starts the count again.
    a.silence();
    h.stepSeconds(2.5);
    EXPECT_FALSE(noticeShown());
    h.stepSeconds(1);
    EXPECT_TRUE(noticeShown());
}

TEST_F(NoSignal, ShownForAMissingOrRefusedMicrophoneAndAtTimeScaleZero) {
    mics.add("Mic A").setFailsToOpen(true);
    enter();
    h.time().timeScale = 0;  // a paused game still tells the player
    h.stepSeconds(3.1);
    EXPECT_TRUE(noticeShown());
}

}  // namespace
