// The shipped voice input, driven through the harness with synthetic microphones.
#pragma once

#include <gtest/gtest.h>

#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"
#include "game/voice/AudioVisualizer.h"
#include "game/voice/MicInput.h"
#include "game/voice/NoSignalNotice.h"
#include "tests/game/voice/VoiceProbeContent.h"

namespace voicetest {

// The shipped voice-input template in a scene of its own, with synthetic microphones.
struct VoiceScene : ::testing::Test {
    struct Content {
        std::string dir = makeVoiceProbeContent();
        ~Content() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } content;
    vox::testing::Harness h{options()};
    vox::testing::MicrophoneRig mics{h};

    vox::testing::HarnessOptions options() const {
        vox::testing::HarnessOptions o;
        o.contentDir = content.dir;
        return o;
    }
    // Enters the scene and runs its first frame, in which the behaviours start.
    void enter() {
        ASSERT_FALSE(h.loadScene(kProbeScene)) << "the voice input did not load";
        h.step();
    }
    game::MicInput& mic() { return *h.component<game::MicInput>("VoiceInput"); }
    game::AudioVisualizer& analyser() { return *h.component<game::AudioVisualizer>("VoiceInput"); }
    game::NoSignalNotice& notice() { return *h.component<game::NoSignalNotice>("VoiceInput"); }
    bool noticeShown() {
        vox::Object* o = h.findAny("NoSignalNotice");
        return o && o->activeInHierarchy();
    }
    vox::ProgressStore& store() { return vox::progressStore(); }
};

}  // namespace voicetest
