// The menu's services corner: the three rewarded adverts with their progress, and the leaderboard
// and achievements buttons, which keep working after the menu is entered again.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/LocalSocialService.h"
#include "engine/services/PlatformServices.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Text.h"
#include "tests/scenes/MenuTestSupport.h"

using namespace vox;

namespace {

struct MenuServicesTest : ::testing::Test, voxtest::ShippedGame {
    // Presses an advert button once the adverts have loaded, and watches it to the end.
    void watch(const std::string& button) {
        h.stepSeconds(1.5);
        ASSERT_TRUE(vox::testing::click(h, button)) << button;
        h.stepSeconds(6);
    }
    SocialOverlay& socialOverlay() {
        return h.engine().module<PlatformServices>()->localSocial()->overlay();
    }
};

TEST_F(MenuServicesTest, RewardedAdvertsShowTheirProgressAndPay) {
    ASSERT_TRUE(enterMenu());
    h.step();
    EXPECT_EQ(textOf("AdGems3Progress"), "0/3");
    EXPECT_EQ(textOf("AdGems4Progress"), "0/4");
    // Beside each fraction, how many more views until it pays.
    EXPECT_EQ(textOf("AdGems3ViewsLeft"), "ещё 3 видео");
    EXPECT_EQ(textOf("AdGems4ViewsLeft"), "ещё 4 видео");

    watch("AdGems3");
    EXPECT_EQ(textOf("AdGems3Progress"), "1/3");
    EXPECT_EQ(textOf("AdGems3ViewsLeft"), "ещё 2 видео");
    EXPECT_EQ(progressStore().readInt("Ads"), 1);
    watch("AdGems4");
    EXPECT_EQ(textOf("AdGems4Progress"), "1/4");
    EXPECT_EQ(textOf("AdGems4ViewsLeft"), "ещё 3 видео");
    watch("AdCoins");
    EXPECT_EQ(progressStore().readInt("Coins"), 200);
    EXPECT_EQ(textOf("CoinText"), "200");
    EXPECT_EQ(textOf("AdsWatchedValue"), "3");
}

TEST_F(MenuServicesTest, AnAdvertThatWillNotPlaySaysSoAndTheNextOneLoads) {
    ASSERT_TRUE(enterMenu());
    h.engine().module<PlatformServices>()->localAds()->setOutcome(
        LocalAdService::Outcome::FailsToShow);
    const int loads = h.countLogged("Loading Ad: Rewarded_Android");
    watch("AdCoins");
    EXPECT_EQ(progressStore().readInt("Coins", 100), 100);
    EXPECT_EQ(h.countLogged("Loading Ad: Rewarded_Android"), loads + 1);
    h.stepSeconds(1.5);
    ASSERT_TRUE(vox::testing::click(h, "AdCoins"));
    h.step(3);
    Object* line = h.findAny("AdCoins")->findChild("NotReady");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->activeInHierarchy()) << "a press that plays nothing says nothing";
    EXPECT_EQ(line->findChild("NotReadyText")->get<Text>()->text(), "реклама\nнедоступна");
}

TEST_F(MenuServicesTest, LeaderboardButtonsReachTheOneLeaderBoardOnEveryVisit) {
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(enterMenu());
        h.stepSeconds(1);
        socialOverlay().close();
        ASSERT_TRUE(vox::testing::click(h, "Leaderboard"));
        h.stepSeconds(0.5);
        EXPECT_TRUE(socialOverlay().visible()) << "visit " << visit;
        EXPECT_EQ(socialOverlay().kind(), SocialOverlay::Kind::Leaderboard);
        socialOverlay().close();
        h.step();
        ASSERT_TRUE(vox::testing::click(h, "Achievements"));
        h.stepSeconds(0.5);
        EXPECT_TRUE(socialOverlay().visible()) << "visit " << visit;
        EXPECT_EQ(socialOverlay().kind(), SocialOverlay::Kind::Achievements);
        socialOverlay().close();
        h.step();
    }
}

}  // namespace
