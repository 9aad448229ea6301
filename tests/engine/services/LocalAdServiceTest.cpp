// The local ad service: loads, shows, the house advert's countdown and close button, the outcomes
// the harness can pick, late answers to listeners that are gone, and the game held meanwhile.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/PlatformServices.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestHarness.h"

using namespace vox;

namespace {

// Writes down everything the service tells it, as "event:placement[:detail]".
struct Heard : AdInitListener, AdLoadListener, AdShowListener {
    // One list for start-up, loads and shows together, so a test can check the order between
    // different kinds of event.
    std::vector<std::string> events;
    void onAdsInitialized() override { events.push_back("ready"); }
    // The free-text message is dropped here and in the other failure callbacks; only the error's
    // name is compared, so rewording a message breaks no test.
    void onAdsInitFailed(AdError e, const std::string&) override {
        events.push_back(std::string("initFailed:") + adErrorName(e));
    }
    void onAdLoaded(const std::string& p) override { events.push_back("loaded:" + p); }
    void onAdLoadFailed(const std::string& p, AdError e, const std::string&) override {
        events.push_back("loadFailed:" + p + ":" + adErrorName(e));
    }
    void onAdShowFailed(const std::string& p, AdError e, const std::string&) override {
        events.push_back("showFailed:" + p + ":" + adErrorName(e));
    }
    void onAdShowStarted(const std::string& p) override { events.push_back("started:" + p); }
    void onAdClicked(const std::string& p) override { events.push_back("clicked:" + p); }
    void onAdShowCompleted(const std::string& p, AdCompletion c) override {
        events.push_back("ended:" + p + ":" + adCompletionName(c));
    }
};

AdConfig testConfig() {
    // The game's words for the house advert, as the shipped settings give them.
    std::vector<std::string> problems;
    AdConfig c = AdConfig::fromSettings(
        nlohmann::json::parse(readWholeFile(std::string(VOX_CONTENT_DIR) + "/settings.json").bytes),
        problems);
    c.androidGameId = "g1";
    c.testMode = true;
    // Replaces whatever placements the settings gave, so these tests do not depend on the shipped
    // names. Names outside this list, such as "Elsewhere", are unknown to the service.
    c.placements = {{"Inter", AdKind::Interstitial, ServicePlatform::Android},
                    {"Reward", AdKind::Rewarded, ServicePlatform::Android}};
    return c;
}

// GoogleTest builds a new fixture for each test, so no loaded advert or event carries over from
// one to the next.
struct LocalAdServiceTest : ::testing::Test {
    LocalAdService ads{testConfig()};
    Heard heard;

    // Real time passing at 60 frames a second.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: run(1.9) means 114 frames, even if the product
        // comes out a hair below 114, where plain truncation would lose one.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            // Time moves first and answers are handed out after it, so what falls due in a frame
            // can be heard in that frame. Tests have to run some frames before they read the
            // events.
            ads.tick(1.0 / 60);
            ads.deliver();
        }
    }
    // One second covers both the start-up and the load. The events are then cleared, so a test
    // sees only what it causes itself.
    void startAndLoad(const std::string& placement) {
        ads.initialize("g1", true, &heard);
        ads.load(placement, &heard);
        run(1);
        heard.events.clear();
    }
};

TEST_F(LocalAdServiceTest, LoadsKnownPlacementsAfterAShortWhileAndRefusesOthers) {
    ads.initialize("g1", true, &heard);
    // Asked for before the start-up is done: answered once it is.
    ads.load("Inter", &heard);
    ads.load("Elsewhere", &heard);
    run(0.5);
    // Half a second is enough for the start-up but not for the loads, even the one that will be
    // refused.
    EXPECT_EQ(heard.events, std::vector<std::string>{"ready"});
    run(0.5);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"ready", "loaded:Inter",
                                                      "loadFailed:Elsewhere:UnknownPlacement"}));
    EXPECT_TRUE(ads.isLoaded("Inter"));
}

// The answers come in another order than the calls. The show fails without waiting, while the load
// waits for the start-up to be settled and fails only after that start-up has failed.
TEST_F(LocalAdServiceTest, NothingWorksWithoutAStartUp) {
    ads.load("Inter", &heard);
    ads.show("Inter", &heard);
    ads.initialize("", true, &heard);
    run(1);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"showFailed:Inter:NotInitialized",
                                                      "initFailed:InvalidArgument",
                                                      "loadFailed:Inter:NotInitialized"}));
}

// Tells two refusals apart: "Inter" is known but was not loaded, "Nowhere" is not a placement at
// all. Neither may open the overlay.
TEST_F(LocalAdServiceTest, ShowingWithNothingLoadedFails) {
    startAndLoad("Reward");
    ads.show("Inter", &heard);
    ads.show("Nowhere", &heard);
    run(0.1);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"showFailed:Inter:NotReady",
                                                      "showFailed:Nowhere:UnknownPlacement"}));
    EXPECT_FALSE(ads.overlay().visible());
}

// The seconds left are rounded up: after 1.9 s, 3.1 s remain and show as 4; after 4.9 s, 0.1 s
// remains and shows as 1. The checks stand a tenth of a second to each side of the 2 s and 5 s
// marks, so they do not hang on a single frame.
TEST_F(LocalAdServiceTest, AnInterstitialClosesAfterTwoSecondsAndCompletesAfterFive) {
    startAndLoad("Inter");
    ads.show("Inter", &heard);
    // A reference, so each later check reads the overlay as it is at that moment.
    const AdOverlay& o = ads.overlay();
    ASSERT_TRUE(o.visible());
    EXPECT_EQ(o.label(), "ТЕСТ");
    EXPECT_EQ(o.countdownText(), "Реклама · 5 с");
    EXPECT_FALSE(o.canClose());
    run(1.9);
    ads.closeOverlay();  // too early: the close button is not there yet
    EXPECT_TRUE(o.visible());
    EXPECT_EQ(o.secondsLeft(), 4);
    run(0.2);
    EXPECT_TRUE(o.canClose());
    EXPECT_EQ(o.closeHint(), "");  // an interstitial pays nothing either way
    run(2.8);
    EXPECT_TRUE(o.visible());
    EXPECT_EQ(o.secondsLeft(), 1);
    run(0.2);
    // Nobody closed it: at 5.1 s the advert has ended by itself, which is what makes it Completed.
    EXPECT_FALSE(o.visible());
    EXPECT_EQ(heard.events, (std::vector<std::string>{"started:Inter", "ended:Inter:Completed"}));
    // The advert was used up.
    EXPECT_FALSE(ads.isLoaded("Inter"));
    // One load pays for one show, so a second show needs a new load.
    ads.show("Inter", &heard);
    run(0.1);
    EXPECT_EQ(heard.events.back(), "showFailed:Inter:NotReady");
}

TEST_F(LocalAdServiceTest, ARewardedAdvertClosedEarlyIsSkipped) {
    startAndLoad("Reward");
    ads.show("Reward", &heard);
    EXPECT_EQ(ads.overlay().countdownText(), "Награда через 5 с");
    EXPECT_EQ(ads.overlay().closeHint(), "");  // no close button yet
    run(3);
    EXPECT_EQ(ads.overlay().countdownText(), "Награда через 2 с");
    EXPECT_EQ(ads.overlay().closeHint(), "Закроете сейчас — без награды");
    // A click is reported but does not end the advert; it is the close after it that brings the
    // ending, 3 s into a 5 s advert and therefore Skipped.
    ads.clickOverlay();
    ads.closeOverlay();
    run(0.1);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"started:Reward", "clicked:Reward",
                                                      "ended:Reward:Skipped"}));
}

TEST_F(LocalAdServiceTest, OneAdvertAtATime) {
    startAndLoad("Inter");
    // startAndLoad has already cleared the events, so this second load is heard and comes first in
    // the list below.
    ads.load("Reward", &heard);
    run(1);
    ads.show("Inter", &heard);
    ads.show("Reward", &heard);
    run(0.1);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded:Reward", "started:Inter",
                                                      "showFailed:Reward:AlreadyShowing"}));
    // The refused show must not use up the advert that was loaded for it.
    EXPECT_TRUE(ads.isLoaded("Reward"));
}

struct Outcome {
    LocalAdService::Outcome outcome;
    std::vector<std::string> heard;
};

// LocalAdServiceTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct LocalAdOutcomeTest : LocalAdServiceTest, ::testing::WithParamInterface<Outcome> {};

TEST_P(LocalAdOutcomeTest, TheHarnessPicksHowAdvertsEnd) {
    // Set before the load, because NeverLoads already acts there and not only at the show.
    ads.setOutcome(GetParam().outcome);
    // With 3 s adverts the run of 4 s after the show reaches the end of each outcome.
    ads.setAdSeconds(3);
    ads.initialize("g1", true, &heard);
    run(1);
    ads.load("Reward", &heard);
    run(1);
    ads.show("Reward", &heard);
    run(4);
    // The first second of running has delivered "ready" ahead of the load, so it is the first
    // event whatever the outcome.
    heard.events.erase(heard.events.begin());  // "ready"
    EXPECT_EQ(heard.events, GetParam().heard);
    EXPECT_FALSE(ads.overlay().visible());
}

// NeverLoads gives no load event at all, not even a failure; it shows only when the show finds
// nothing ready.
INSTANTIATE_TEST_SUITE_P(
    Table, LocalAdOutcomeTest,
    ::testing::Values(Outcome{LocalAdService::Outcome::Completed,
                              {"loaded:Reward", "started:Reward", "ended:Reward:Completed"}},
                      Outcome{LocalAdService::Outcome::Skipped,
                              {"loaded:Reward", "started:Reward", "ended:Reward:Skipped"}},
                      Outcome{LocalAdService::Outcome::FailsToShow,
                              {"loaded:Reward", "showFailed:Reward:Internal"}},
                      Outcome{LocalAdService::Outcome::NeverLoads, {"showFailed:Reward:NotReady"}}),
    [](const auto& info) {
        // The outcome's value is used as an index, so these names must stand in the order of the
        // enum.
        return std::string(std::array{"Completed", "Skipped", "FailsToShow",
                                      "NeverLoads"}[size_t(info.param.outcome)]);
    });

// A listener that is a behaviour, for answers that arrive after its object is gone.
struct ListeningBehaviour : Behaviour, AdLoadListener {
    // Static, so the count outlives the destroyed object and is shared by all instances. A test
    // has to set it to 0 before use.
    inline static int heard = 0;
    void onAdLoaded(const std::string&) override { ++heard; }
};

// The shipped settings know the game's placements; the engine's own service answers.
struct AdServiceInEngine : ::testing::Test {
    vox::testing::Harness h;
    // Taken from the harness's engine, so h must stay declared above it: members are initialised
    // in the order of declaration.
    LocalAdService& ads = *h.engine().module<PlatformServices>()->localAds();
    void SetUp() override {
        // Nobody listens to the start-up here; half a second of frames lets it finish before a
        // test begins.
        ads.initialize("g", false, nullptr);
        h.stepSeconds(0.5);
    }
};

TEST_F(AdServiceInEngine, AnAnswerToADestroyedListenerIsDropped) {
    ListeningBehaviour::heard = 0;
    Object* keeper = h.world().create("Keeper");
    Object* goner = h.world().create("Goner");
    ads.load("Interstitial_Android", keeper->add<ListeningBehaviour>());
    ads.load("Interstitial_Android", goner->add<ListeningBehaviour>());
    // Destroyed after asking but before the answer is due. The count of 1 shows both halves: the
    // dead listener is skipped and the living one still hears.
    h.world().destroy(goner);
    h.stepSeconds(1);
    EXPECT_EQ(ListeningBehaviour::heard, 1);
}

TEST_F(AdServiceInEngine, TheGameIsHeldWhileAnAdvertCoversIt) {
    auto* r = h.world().create("Player")->add<voxtest::Recorder>();
    ads.load("Interstitial_Android", nullptr);
    h.stepSeconds(1);
    int frames = r->frames;
    double gameTime = h.time().time;
    ads.show("Interstitial_Android", nullptr);
    h.step();  // the frame that asked still runs to its end
    EXPECT_TRUE(h.engine().held());
    h.stepSeconds(4);
    // Only the frame that asked was counted. The 4 s since then ran no game frame, and they stay
    // below the 5 s at which the advert ends.
    EXPECT_EQ(r->frames, frames + 1);
    EXPECT_NEAR(h.time().time, gameTime + 1.0 / 60, 1e-9);
    h.stepSeconds(1.2);
    EXPECT_FALSE(ads.overlay().visible());
    EXPECT_FALSE(h.engine().held());
    EXPECT_GT(r->frames, frames + 1);
    // This brings the advert past 5 s, so the game runs again for the rest. The margin of 0.02 is
    // a little more than the one frame of 1/60 s already counted, so time must really have moved
    // on.
    EXPECT_GT(h.time().time, gameTime + 0.02);
}

}  // namespace

TEST(AdTextsTest, TheAdvertSaysWhatTheSettingsGiveIt) {
    std::vector<std::string> problems;
    AdConfig c = AdConfig::fromSettings(nlohmann::json::parse(R"({"ads": {"texts": {
        "rewardedCountdown": "{seconds} s to the reward", "interstitialCountdown": "Advert",
        "testBadge": "TEST", "play": 5}}})"),
                                        problems);
    // The number given for "play" is reported with its path, and the other texts are still taken.
    EXPECT_EQ(problems, std::vector<std::string>{"ads/texts/play: expected a string"});
    AdOverlay o;
    o.setTexts(c.texts);
    o.open("Reward", AdKind::Rewarded, true, 3);
    EXPECT_EQ(o.countdownText(), "3 s to the reward");
    EXPECT_EQ(o.label(), "TEST");
    o.open("Inter", AdKind::Interstitial, false, 3);
    EXPECT_EQ(o.countdownText(), "Advert");  // no place for the seconds: the text as it is
    EXPECT_EQ(o.label(), "");
    // Settings with no words: the engine has none of its own.
    AdOverlay bare;
    // The overlay opens without texts as well; they are simply empty.
    bare.open("Reward", AdKind::Rewarded, true, 3);
    EXPECT_EQ(bare.countdownText(), "");
    EXPECT_EQ(bare.texts().title, "");
}
