// A harness on the shipped content with the "Game" scene, which carries the services template:
// the ad service started, every placement preloaded and the player signed in (unless a test asks
// the social service to refuse first).
#pragma once

#include <gtest/gtest.h>

#include "engine/services/LocalAdService.h"
#include "engine/services/LocalSocialService.h"
#include "engine/services/PlatformServices.h"
#include "engine/testing/Harness.h"
#include "game/services/InterstitialAd.h"

namespace voxtest {

struct ServicesScene : ::testing::Test {
    vox::testing::Harness h;
    // The harness engine's services (new ones after h.restart()).
    vox::LocalAdService& ads() { return *h.engine().module<vox::PlatformServices>()->localAds(); }
    vox::LocalSocialService& social() {
        return *h.engine().module<vox::PlatformServices>()->localSocial();
    }

    // Loads "Game" and lets the start-up, the preloads and the sign-in answer.
    void enter() {
        ASSERT_FALSE(h.loadScene("Game"));
        h.stepSeconds(1.5);
    }
    // Lets an advert on screen run out and the next one load.
    void finishAdvert(const std::string& placement) {
        ASSERT_TRUE(h.stepUntil(
            [&] { return !ads().overlay().visible() && ads().isLoaded(placement); }, 10));
    }
};

}  // namespace voxtest
