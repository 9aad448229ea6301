// Interstitial requests from the modes: one counter shared by all of them decides, the advert
// really comes on screen, and the service's failures are only logged.
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "game/services/AdsInitializer.h"
#include "tests/support/ServicesScene.h"

using game::InterstitialAd;

namespace {

struct InterstitialAdTest : voxtest::ServicesScene {};

// Sets one string designer field, as a scene file would.
struct SetString : vox::NullFieldVisitor {
    std::string name, value;
    SetString(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    using vox::NullFieldVisitor::field;
    void field(std::string_view n, std::string& v) override {
        if (n == name) v = value;
    }
};

struct Requests {
    const char* name;
    std::vector<int> intervals;  // showEvery of each request, in order
    std::vector<int> shownAt;    // which requests (from 1) put an advert on screen
};

struct InterstitialRequests : voxtest::ServicesScene, ::testing::WithParamInterface<Requests> {};

TEST_P(InterstitialRequests, ShowOnEveryNthRequestOfTheSharedCount) {
    enter();
    std::vector<int> shown;
    for (size_t i = 0; i < GetParam().intervals.size(); ++i) {
        InterstitialAd::S->ShowAd(GetParam().intervals[i]);
        h.step();
        if (ads().overlay().visible()) shown.push_back(int(i) + 1);
        finishAdvert("Interstitial_Android");
    }
    EXPECT_EQ(shown, GetParam().shownAt);
    EXPECT_EQ(h.countLogged("Showing Ad: Interstitial_Android"), int(GetParam().shownAt.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterstitialRequests,
    ::testing::Values(Requests{"VoiceRunner", std::vector<int>(14, 7), {7, 14}},
                      // Five falls, a voice-jump restart, then two skate requests.
                      Requests{"Mixed", {7, 7, 7, 7, 7, 12, 2, 2}, {8}},
                      // A zero or negative interval would divide by zero: it counts as 1.
                      Requests{"BelowOne", {0, -3}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterstitialAdTest, AnIntervalBelowOneIsWarnedAbout) {
    enter();
    InterstitialAd::S->ShowAd(0);
    EXPECT_TRUE(h.logged("showEvery 0 is below 1", vox::LogLevel::Warning));
}

TEST_F(InterstitialAdTest, AnyEndOfTheInterstitialLoadsTheNextOne) {
    enter();
    ads().setOutcome(vox::LocalAdService::Outcome::Skipped);
    InterstitialAd::S->ShowAd(1);
    h.step();
    ASSERT_TRUE(ads().overlay().visible());
    h.stepSeconds(2.2);
    EXPECT_FALSE(ads().overlay().visible());
    h.stepSeconds(1);
    EXPECT_TRUE(ads().isLoaded("Interstitial_Android"));
    EXPECT_EQ(h.countLogged("Loading Ad: Interstitial_Android"), 2);
}

TEST_F(InterstitialAdTest, FailuresAreLoggedAndNotRetried) {
    ads().setOutcome(vox::LocalAdService::Outcome::FailsToShow);
    enter();
    InterstitialAd::S->ShowAd(1);
    h.stepSeconds(1);
    EXPECT_TRUE(h.logged("Error showing Ad Unit Interstitial_Android: Internal - ",
                         vox::LogLevel::Warning));
    InterstitialAd::S->ShowAd(1);
    h.stepSeconds(1);
    // The failed show used the advert up and nothing loaded another.
    EXPECT_TRUE(h.logged("Error showing Ad Unit Interstitial_Android: NotReady - ",
                         vox::LogLevel::Warning));
    EXPECT_EQ(h.countLogged("Loading Ad: Interstitial_Android"), 1);
}

TEST_F(InterstitialAdTest, APlacementTheServiceDoesNotKnowFailsToLoad) {
    enter();
    vox::Object* o = h.world().create("Stray");
    o->setActive(false);
    auto* stray = o->add<InterstitialAd>();
    SetString unknown("_androidAdUnitId", "Elsewhere");
    stray->visitFields(unknown);
    o->setActive(true);
    EXPECT_EQ(InterstitialAd::S.get(), stray);  // the wrapper created last
    stray->LoadAd();
    h.stepSeconds(1);
    EXPECT_TRUE(
        h.logged("Error loading Ad Unit: Elsewhere - UnknownPlacement - ", vox::LogLevel::Warning));
}

TEST_F(InterstitialAdTest, TheIOSBuildUsesTheIOSIds) {
    h.engine().module<vox::PlatformServices>()->setServicePlatform(vox::ServicePlatform::IOS);
    enter();
    EXPECT_EQ(InterstitialAd::S->adUnitId(), "Interstitial_iOS");
    EXPECT_EQ(h.component<game::AdsInitializer>("Ads")->gameId(), "5550102");
    EXPECT_TRUE(h.logged("Ad Loaded: Rewarded_iOS"));
    EXPECT_TRUE(ads().isLoaded("Interstitial_iOS"));
}

}  // namespace
