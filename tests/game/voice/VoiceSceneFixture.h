// The shipped voice input, driven through the harness with synthetic microphones.
#pragma once

#include <gtest/gtest.h>

#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"
#include "game/voice/AudioVisualizer.h"
#include "game/voice/MicInput.h"
#include "game/voice/NoSignalNotice.h"
#include "tests/support/OfferSeen.h"

namespace voicetest {

// The shipped "Game" scene, which carries the voice input, with synthetic microphones.
struct VoiceScene : ::testing::Test {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};

    // Enters the scene and runs its first frame, in which the behaviours start.
    void enter() {
        voxtest::offerSeen(h.engine());
        ASSERT_FALSE(h.loadScene("Game")) << "the voice jump scene did not load";
        h.step();
    }
    game::MicInput& mic() { return *h.component<game::MicInput>("VoiceInput"); }
    game::AudioVisualizer& analyser() { return *h.component<game::AudioVisualizer>("VoiceInput"); }
    game::NoSignalNotice& notice() { return *h.component<game::NoSignalNotice>("VoiceInput"); }
    bool noticeShown() {
        vox::Object* o = h.findAny("NoSignalNotice");
        return o && o->activeInHierarchy();
    }
    vox::ProgressStore& store() { return vox::progressStore(h.engine()); }
};

}  // namespace voicetest
