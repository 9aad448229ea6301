// Playing the voice modes without a voice: held keys and fingers walk and jump the voice jump's
// character and run and jump the voice runner exactly as a hum and a shout do, the first walk or
// jump key switches hand control on (and it stays on), the settings switch it either way, and
// presses on the buttons are not steering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/input/InputModule.h"
#include "engine/physics/Body.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/testing/MicrophoneRig.h"
#include "engine/ui/Text.h"
#include "game/modes/jump/VoiceJump.h"
#include "game/modes/runner/SoundSC.h"
#include "game/voice/HandControl.h"

using namespace vox;
using game::HandControl;
using game::VoiceJump;

namespace {

float amplitudeFor(float db) {
    return 0.1f * std::pow(10.0f, db / 20) * std::numbers::sqrt2_v<float>;
}

struct Jumper {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};
    SyntheticMicrophone* mic = &mics.add("Test mic");

    explicit Jumper(bool hands = false) {
        mic->silence();
        HandControl::setEnabled(h.engine(), hands);
        // No offer card over the course: these runs are about steering.
        progressStore(h.engine()).writeInt("calOffered", 1);
        enter();
    }
    void enter() {
        EXPECT_FALSE(h.loadScene("Game"));
        EXPECT_TRUE(
            h.stepUntil([&] { return player() && !jumper().isDead && jumper().isGrounded; }, 3.0));
        h.stepSeconds(0.3);
    }
    Object* player() { return h.find("PlayerSprite"); }
    VoiceJump& jumper() { return *player()->get<VoiceJump>(); }
    Vec2 at() { return player()->position().xy(); }
    std::vector<Vec2> track(int frames) {
        std::vector<Vec2> out;
        for (int i = 0; i < frames; ++i) {
            h.step();
            out.push_back(at());
        }
        return out;
    }
    void touch(InputEvent::Type phase, int finger, Vec2 p) {
        if (auto* in = h.engine().module<InputModule>())
            in->inject(InputEvent::touch(phase, finger, p));
    }
};

// The same frames from the same start: with the voice, or with a key held from the same frame.
void expectSameTracks(const std::function<void(Jumper&)>& voice, Key key, int frames) {
    std::vector<Vec2> byVoice, byHand;
    {
        Jumper j;
        voice(j);
        byVoice = j.track(frames);
        EXPECT_FALSE(HandControl::enabled(j.h.engine()));
    }
    {
        Jumper j;
        if (auto* in = j.h.engine().module<InputModule>())
            in->inject(InputEvent::keyEvent(InputEvent::Type::KeyDown, key));
        byHand = j.track(frames);
        EXPECT_TRUE(HandControl::enabled(j.h.engine()));
    }
    ASSERT_EQ(byVoice.size(), byHand.size());
    const Vec2 moved = byVoice.back() - byVoice.front();
    EXPECT_GT(std::fabs(moved.x) + std::fabs(moved.y), 0.5f) << "the voice did not move it";
    for (size_t i = 0; i < byVoice.size(); ++i) {
        ASSERT_NEAR(byVoice[i].x, byHand[i].x, 1e-4f) << "frame " << i;
        ASSERT_NEAR(byVoice[i].y, byHand[i].y, 1e-4f) << "frame " << i;
    }
}

TEST(HandControl, AHeldWalkKeyWalksExactlyAsAHumDoes) {
    expectSameTracks([](Jumper& j) { j.mic->sine(amplitudeFor(-30), 220); }, Key::Right, 90);
}

TEST(HandControl, SpaceJumpsExactlyAsAShoutDoes) {
    // A shout over −9 dB jumps without walking; Space alone does the same.
    expectSameTracks([](Jumper& j) { j.mic->sine(amplitudeFor(0), 330); }, Key::Space, 60);
}

TEST(HandControl, TheFirstKeyPressSwitchesItOnForGoodAndTheCardTakesItBack) {
    Jumper j;
    EXPECT_FALSE(j.h.find("HandControlCard"));
    vox::testing::pressKey(j.h, Key::D);
    EXPECT_TRUE(HandControl::enabled(j.h.engine()));
    EXPECT_TRUE(j.h.find("HandControlCard"));
    j.h.restart();
    j.mics.install();
    EXPECT_TRUE(HandControl::enabled(j.h.engine())) << "the switch was not kept";
    j.enter();
    ASSERT_TRUE(j.h.find("HandControlCard"));
    // While the hands steer, the voice does not: a hum leaves the character standing.
    j.mic->sine(amplitudeFor(-30), 220);
    const float x0 = j.at().x;
    j.h.stepSeconds(1);
    EXPECT_NEAR(j.at().x, x0, 0.02f);
    ASSERT_TRUE(vox::testing::click(j.h, "HandControlUseVoice"));
    EXPECT_FALSE(HandControl::enabled(j.h.engine()));
    EXPECT_FALSE(j.h.find("HandControlCard"));
    j.h.stepSeconds(1);
    EXPECT_GT(j.at().x, x0 + 0.5f) << "the voice did not take over again";
}

TEST(HandControl, TheSettingsToggleSwitchesEitherWayAndSaysWhichIsOn) {
    Jumper j;
    ASSERT_TRUE(vox::testing::click(j.h, "DetailsButton"));
    j.h.stepSeconds(0.5);
    auto label = [&] { return j.h.find("DetailsHandControl")->getInChildren<Text>()->text(); };
    EXPECT_EQ(label(), "Управление: голос");
    ASSERT_TRUE(vox::testing::click(j.h, "DetailsHandControl"));
    EXPECT_TRUE(HandControl::enabled(j.h.engine()));
    EXPECT_EQ(label(), "Управление: кнопки");
    ASSERT_TRUE(vox::testing::click(j.h, "DetailsHandControl"));
    EXPECT_FALSE(HandControl::enabled(j.h.engine()));
    EXPECT_EQ(label(), "Управление: голос");
}

TEST(HandControl, AFingerOnTheGameWalksASecondOneJumpsAndOneOnAButtonDoesNeither) {
    Jumper j(true);
    const Vec2 field{960, 600};  // open sky, no widget there
    const Vec2 x0 = j.at();
    j.touch(InputEvent::Type::TouchBegin, 1, field);
    j.h.stepSeconds(1);
    EXPECT_GT(j.at().x, x0.x + 0.5f) << "a finger does not walk";
    EXPECT_TRUE(j.jumper().isGrounded);
    j.touch(InputEvent::Type::TouchBegin, 2, field + Vec2{200, 0});
    EXPECT_TRUE(j.h.stepUntil([&] { return !j.jumper().isGrounded; }, 0.5))
        << "a second finger does not jump";
    j.touch(InputEvent::Type::TouchEnd, 2, field + Vec2{200, 0});
    j.touch(InputEvent::Type::TouchEnd, 1, field);
    ASSERT_TRUE(j.h.stepUntil([&] { return j.jumper().isGrounded; }, 3));
    j.h.stepSeconds(0.5);

    // A finger held on the settings button is pressing it, not walking.
    const Vec2 stand = j.at();
    const Vec2 button = vox::testing::pressPointOf(j.h, "DetailsButton");
    j.touch(InputEvent::Type::TouchBegin, 3, button);
    j.h.stepSeconds(1);
    EXPECT_NEAR(j.at().x, stand.x, 0.05f);
}

TEST(HandControl, APlayerSteeringByHandIsNotToldOfAMissingMicrophone) {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};  // none at all
    HandControl::setEnabled(h.engine(), true);
    ASSERT_FALSE(h.loadScene("Game"));
    h.stepSeconds(4);
    EXPECT_FALSE(h.find("NoSignalNotice"));
    HandControl::setEnabled(h.engine(), false);
    h.step();
    EXPECT_TRUE(h.find("NoSignalNotice"));
}

TEST(HandControl, AMousePressBesideTheButtonsWalks) {
    Jumper j(true);
    const float x0 = j.at().x;
    vox::testing::pointerDown(j.h, {960, 600});
    j.h.stepSeconds(1);
    vox::testing::pointerUp(j.h, {960, 600});
    EXPECT_GT(j.at().x, x0 + 0.5f);
}

// The runner measures the mean magnitude of its newest samples: a square wave has the same
// magnitude in every sample, so it gives the runner one exact loudness. Handed over at once, it
// is what the runner hears from that frame on.
std::vector<Vec2> runnerTrack(float squareLoudness, Key key, int frames) {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};
    SyntheticMicrophone& mic = mics.add("Test mic");
    mic.silence();
    progressStore(h.engine()).writeInt("calOffered", 1);
    EXPECT_FALSE(h.loadScene("GameScene"));
    h.stepSeconds(0.3);
    if (squareLoudness > 0) {
        std::vector<float> square(4096);
        for (size_t i = 0; i < square.size(); ++i)
            square[i] = (i / 100) % 2 ? squareLoudness / 100 : -squareLoudness / 100;
        mic.feed(square);
    }
    if (key != Key::Unknown)
        if (auto* in = h.engine().module<InputModule>())
            in->inject(InputEvent::keyEvent(InputEvent::Type::KeyDown, key));
    std::vector<Vec2> out;
    Object* runner = h.find("PlayerSprite");
    for (int i = 0; i < frames; ++i) {
        h.step();
        out.push_back(runner->position().xy());
    }
    EXPECT_EQ(HandControl::enabled(h.engine()), key != Key::Unknown);
    return out;
}

TEST(RunnerHandControl, KeysRunAndJumpTheRunnerExactlyAsTheVoiceDoes) {
    // The slider starts at 0.8: running from 3.75, jumping from 12.5.
    const game::SoundSC::Thresholds t = game::SoundSC::thresholdsFor(0.8f);
    struct Case {
        const char* name;
        Key key;
        float loudness;
    } cases[] = {{"run", Key::Right, game::SoundSC::handLoudness(true, false, t)},
                 {"jump", Key::Space, game::SoundSC::handLoudness(false, true, t)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec2> byVoice = runnerTrack(c.loudness, Key::Unknown, 60);
        const std::vector<Vec2> byHand = runnerTrack(0, c.key, 60);
        EXPECT_GT(byVoice.back().x - byVoice.front().x, 3) << "the voice did not run it";
        float top = byVoice.front().y;
        for (const Vec2& p : byVoice) top = std::max(top, p.y);
        EXPECT_EQ(top > byVoice.front().y + 0.5f, c.key == Key::Space) << "jumped: " << top;
        for (size_t i = 0; i < byVoice.size(); ++i) {
            ASSERT_NEAR(byVoice[i].x, byHand[i].x, 1e-4f) << "frame " << i;
            ASSERT_NEAR(byVoice[i].y, byHand[i].y, 1e-4f) << "frame " << i;
        }
    }
}

}  // namespace
