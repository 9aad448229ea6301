// The three rewarded adverts: what a watched view pays, the gem progress shown and kept across
// launches, what a skipped view does (pays nothing, loads the next advert) and what somebody
// else's advert does (nothing).
#include <gtest/gtest.h>

#include "engine/store/ProgressStore.h"
#include "engine/ui/Text.h"
#include "game/services/RewardedAds.h"
#include "game/services/RewardedAds1.h"
#include "game/services/RewardedAds3.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"
#include "game/shell/RecordAccount.h"
#include "tests/support/ServicesScene.h"

using namespace game;

namespace {

struct RewardedAdsTest : voxtest::ServicesScene {
    // A missing key reads as -1, so it cannot pass for a stored 0, which is a real value right
    // after a gem cycle has paid.
    int stored(const char* key) { return vox::progressStore(h.engine()).readInt(key, -1); }
    int gems() { return GemsText::Gems(h.engine()); }
    int coins() { return CoinText::Coin(h.engine()); }
    int views() { return RecordAccount::viewAds(h.engine()); }
    // Every balance and count that changed was written through at once.
    void expectWrittenThrough() {
        // Compared without a contains check, unlike the two balances, so call this after at least
        // one view has been counted.
        EXPECT_EQ(stored("Ads"), RecordAccount::viewAds(h.engine()));
        // A balance that never changed may have no key yet. Reading it would give -1 and fail
        // against the live value, so it is skipped.
        if (vox::progressStore(h.engine()).contains("Gems")) {
            EXPECT_EQ(stored("Gems"), GemsText::Gems(h.engine()));
        }
        if (vox::progressStore(h.engine()).contains("Coins")) {
            EXPECT_EQ(stored("Coins"), CoinText::Coin(h.engine()));
        }
    }

    // One advert watched to its end.
    void watch(RewardedAdBase& wrapper) {
        // The overlay is looked for one frame after the request. A failed ASSERT leaves only this
        // helper, so the calling test still runs on to its own checks.
        wrapper.ShowAd();
        h.step();
        ASSERT_TRUE(ads().overlay().visible());
        finishAdvert("Rewarded_Android");
    }
};

struct GemCycle {
    const char* wrapper;  // object of the services group
    const char* key;      // where its progress is kept
    int every;            // pays on every n-th view
    int gems;
};

struct RewardedGemCycle : RewardedAdsTest, ::testing::WithParamInterface<GemCycle> {
    vox::Text* progressText = nullptr;
    // Call after enter(), as it looks the object up in the loaded scene. It gives the object a
    // text if it has none and points the wrapper's progress field at it, so progressText is null
    // until this has run.
    RewardedAdBase* wrapper() {
        vox::Object* o = h.findAny(GetParam().wrapper);
        progressText = o->get<vox::Text>() ? o->get<vox::Text>() : o->add<vox::Text>();
        if (auto* a = o->get<RewardedAds1>()) a->Videos3 = progressText;
        if (auto* a = o->get<RewardedAds3>()) a->Videos4 = progressText;
        return o->get<RewardedAdBase>();
    }
};

TEST_P(RewardedGemCycle, PaysGemsOnEveryNthWatchedView) {
    const GemCycle& c = GetParam();
    enter();
    RewardedAdBase* w = wrapper();
    int gems0 = gems(), coins0 = coins(), views0 = views();
    std::vector<std::string> shown;
    std::vector<int> paid;
    // Runs one view past the payout to show the count starting over. For every = 3 the texts are
    // 1/3, 2/3, 0/3, 1/3 and the gems paid are 0, 0, 99, 0.
    for (int view = 1; view <= c.every + 1; ++view) {
        int before = gems();
        watch(*w);
        h.step();
        shown.push_back(progressText->text());
        paid.push_back(gems() - before);
        EXPECT_EQ(stored(c.key), view % c.every);
    }
    std::vector<std::string> expectShown;
    std::vector<int> expectPaid(size_t(c.every + 1), 0);
    for (int view = 1; view <= c.every + 1; ++view)
        expectShown.push_back(std::to_string(view % c.every) + "/" + std::to_string(c.every));
    // Views count from 1 but the vector from 0, so the third view of a cycle of three is index 2.
    expectPaid[size_t(c.every - 1)] = c.gems;
    EXPECT_EQ(shown, expectShown);
    EXPECT_EQ(paid, expectPaid);
    EXPECT_EQ(gems(), gems0 + c.gems);
    EXPECT_EQ(views(), views0 + c.every + 1);
    EXPECT_EQ(coins(), coins0);  // the coin advert heard none of these
    EXPECT_EQ(h.countLogged("The ad was successfully shown."), c.every + 1);
    EXPECT_EQ(stored("Gems"), gems());
    expectWrittenThrough();
}

INSTANTIATE_TEST_SUITE_P(Table, RewardedGemCycle,
                         ::testing::Values(GemCycle{"RewardedAds1", "Ad3", 3, 99},
                                           GemCycle{"RewardedAds3", "Ad4", 4, 149}),
                         [](const auto& info) { return std::string(info.param.wrapper); });

TEST_F(RewardedAdsTest, TheCoinAdvertPaysAHundredForEveryWatchedView) {
    enter();
    RewardedAds* w = RewardedAds::S.get();
    int coins0 = coins(), views0 = views();
    watch(*w);
    watch(*w);
    // Two views in a row pay 100 each, 200 in all: this advert has no cycle to fill first.
    EXPECT_EQ(coins(), coins0 + 200);
    EXPECT_EQ(views(), views0 + 2);
    EXPECT_EQ(stored("Coins"), coins());
    expectWrittenThrough();
}

TEST_F(RewardedAdsTest, ASkippedViewPaysNothingAndLoadsTheNext) {
    enter();
    ads().setOutcome(vox::LocalAdService::Outcome::Skipped);
    int coins0 = coins(), views0 = views();
    // Taken as a baseline after the start, so the check below counts just the load that follows
    // the skipped view.
    int loads = h.countLogged("Loading Ad: Rewarded_Android");
    RewardedAds::S->ShowAd();
    h.stepSeconds(3);
    EXPECT_FALSE(ads().overlay().visible());
    EXPECT_EQ(coins(), coins0);
    EXPECT_EQ(views(), views0);
    EXPECT_EQ(h.countLogged("Loading Ad: Rewarded_Android"), loads + 1);
    // The next advert is there to watch in the same visit.
    h.stepSeconds(1.5);
    // Skipped would otherwise stay in force for the next advert, and the view below would pay
    // nothing.
    ads().setOutcome(vox::LocalAdService::Outcome::Completed);
    watch(*RewardedAds::S.get());
    EXPECT_EQ(coins(), coins0 + 100);
    EXPECT_FALSE(
        h.logged("Error showing Ad Unit Rewarded_Android: NotReady - ", vox::LogLevel::Warning));
}

TEST_F(RewardedAdsTest, ACompletionForAnotherPlacementIsIgnored) {
    enter();
    RewardedAds1* w = RewardedAds1::S1.get();
    int gems0 = gems(), views0 = views(), progress = w->VideoN3;
    int loads = h.countLogged("Loading Ad:");
    // The callback is called directly, with a completed view, so the foreign placement is the only
    // reason left to ignore it.
    w->onAdShowCompleted("Interstitial_Android", vox::AdCompletion::Completed);
    h.step();
    EXPECT_EQ(w->VideoN3, progress);
    EXPECT_EQ(gems(), gems0);
    EXPECT_EQ(views(), views0);
    // Counted without a placement name, so a load of any advert would show up here.
    EXPECT_EQ(h.countLogged("Loading Ad:"), loads);
}

TEST_F(RewardedAdsTest, ProgressKeptFromTheLastLaunchPaysOnTheNextView) {
    // Written before the restart so that the new launch reads it as its starting progress. One
    // more view makes 3 of 3, which pays 99 gems and stores 0 again.
    vox::progressStore(h.engine()).writeInt("Ad3", 2);
    h.restart();
    enter();
    EXPECT_EQ(RewardedAds1::S1->VideoN3, 2);
    int gems0 = gems();
    watch(*RewardedAds1::S1.get());
    EXPECT_EQ(gems(), gems0 + 99);
    EXPECT_EQ(stored("Ad3"), 0);
    expectWrittenThrough();
}

}  // namespace
