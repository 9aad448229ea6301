// The menu's services corner: the three rewarded adverts with their progress, and the leaderboard
// and achievements buttons, which keep working after the menu is entered again.
#include <gtest/gtest.h>

#include <map>
#include <string>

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
        // Long enough for the advert to run to its end, so callers can check its result at once.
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
    EXPECT_EQ(progressStore(h.engine()).readInt("Ads"), 1);
    watch("AdGems4");
    // Each button keeps its own progress: the view just spent on AdGems3 does not count here, or
    // this would read 2/4.
    EXPECT_EQ(textOf("AdGems4Progress"), "1/4");
    EXPECT_EQ(textOf("AdGems4ViewsLeft"), "ещё 3 видео");
    watch("AdCoins");
    EXPECT_EQ(progressStore(h.engine()).readInt("Coins"), 200);
    EXPECT_EQ(textOf("CoinText"), "200");
    // One view from each of the three buttons, so this total covers the coin advert as well as the
    // gem ones.
    EXPECT_EQ(textOf("AdsWatchedValue"), "3");
}

TEST_F(MenuServicesTest, AnAdvertThatWillNotPlaySaysSoAndTheNextOneLoads) {
    ASSERT_TRUE(enterMenu());
    h.engine().module<PlatformServices>()->localAds()->setOutcome(
        LocalAdService::Outcome::FailsToShow);
    // Entering the menu may already have logged loads, so the count so far is the baseline and
    // exactly one more is expected after the failed showing.
    const int loads = h.countLogged("Loading Ad: Rewarded_Android");
    watch("AdCoins");
    // Passes when the key is missing, through the fallback, and when it holds 100. A paid view
    // would fail it, as the test above ends on 200 coins.
    EXPECT_EQ(progressStore(h.engine()).readInt("Coins", 100), 100);
    EXPECT_EQ(h.countLogged("Loading Ad: Rewarded_Android"), loads + 1);
    // Gives the replacement advert time to load, so the second press fails at showing and not for
    // want of an advert.
    h.stepSeconds(1.5);
    ASSERT_TRUE(vox::testing::click(h, "AdCoins"));
    h.step(3);
    // findAny also returns hidden objects, so the line being found proves nothing yet; whether it
    // is active is checked separately.
    Object* line = h.findAny("AdCoins")->findChild("NotReady");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->activeInHierarchy()) << "a press that plays nothing says nothing";
    EXPECT_EQ(line->findChild("NotReadyText")->get<Text>()->text(), "реклама\nнедоступна");
}

TEST_F(MenuServicesTest, LeaderboardButtonsReachTheOneLeaderBoardOnEveryVisit) {
    // The second pass enters the menu anew while the services live on in the engine, so buttons
    // still tied to the first menu's objects would fail there.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(enterMenu());
        h.stepSeconds(1);
        socialOverlay().close();
        ASSERT_TRUE(vox::testing::click(h, "Leaderboard"));
        h.stepSeconds(0.5);
        EXPECT_TRUE(socialOverlay().visible()) << "visit " << visit;
        // Both buttons open the same overlay, so being visible is not enough and its kind tells
        // which one answered.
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

TEST_F(MenuServicesTest, TheQuestsCardListsTheAchievementsWithTheirProgress) {
    ASSERT_TRUE(enterMenu());
    h.stepSeconds(1);
    LocalSocialService* social = h.engine().module<PlatformServices>()->localSocial();
    ASSERT_TRUE(social->signedIn());
    // Progress is in percent, so 100 completes the first achievement and 40 leaves the second one
    // under way.
    social->reportProgress("vox_scream_power_5", 100, nullptr);
    social->reportProgress("vox_scream_power_10", 40, nullptr);
    h.step();
    ASSERT_TRUE(vox::testing::click(h, "Quests"));
    h.step();
    Object* card = h.findAny("QuestsScreen");
    ASSERT_TRUE(card && card->activeInHierarchy()) << "задания opens nothing";
    struct Row {
        const char* title;
        const char* state;
        bool done;
    };
    // A finished row shows a word and its Done mark in place of a percentage; achievements that
    // were never reported read 0%.
    const Row rows[] = {{"Сила крика: 5 очков", "выполнено", true},
                        {"Сила крика: 10 очков", "40%", false},
                        {"Сила крика: 15 очков", "0%", false},
                        {"Сила крика: 20 очков", "0%", false},
                        {"Сила крика: 25 очков", "0%", false}};
    for (int i = 0; i < 5; ++i) {
        // The row objects are numbered from 1, so index 0 is Quest1.
        Object* row = h.findAny("Quest" + std::to_string(i + 1));
        ASSERT_TRUE(row && row->activeInHierarchy()) << i;
        EXPECT_EQ(row->findChild("Title")->get<Text>()->text(), rows[i].title);
        EXPECT_EQ(row->findChild("State")->get<Text>()->text(), rows[i].state) << rows[i].title;
        EXPECT_EQ(row->findChild("Done")->activeInHierarchy(), rows[i].done) << rows[i].title;
    }
    ASSERT_TRUE(vox::testing::click(h, "QuestsClose"));
    h.step();
    // Closing only hides the card, so the pointer found earlier can still be asked.
    EXPECT_FALSE(card->activeInHierarchy()) << "✕ leaves the card open";
    // Opened again, it reads the service afresh.
    social->reportProgress("vox_scream_power_10", 100, nullptr);
    ASSERT_TRUE(vox::testing::click(h, "Quests"));
    h.step();
    // Quest2 is the 10-point row, which read 40% before the second report.
    EXPECT_EQ(h.findAny("Quest2")->findChild("State")->get<Text>()->text(), "выполнено");
}

TEST_F(MenuServicesTest, TheLeaderboardShowsEveryModeAndNeverDeniesARecordThePanelShows) {
    // Bests kept for two modes only, and never reported to the board.
    progressStore(h.engine()).writeInt("TOPSCORE", 12);
    progressStore(h.engine()).writeInt("Skate", 40);
    ASSERT_TRUE(enterMenu());
    h.stepSeconds(1);
    socialOverlay().close();
    ASSERT_TRUE(vox::testing::click(h, "Leaderboard"));
    h.stepSeconds(0.5);
    ASSERT_TRUE(socialOverlay().visible());
    std::map<std::string, std::string> pages;  // title -> the first row
    // Collects the first row of each page under its title, then turns the page. The emptiness
    // check comes first because front() on an empty list is undefined.
    for (size_t i = 0; i < socialOverlay().pageCount(); ++i) {
        ASSERT_FALSE(socialOverlay().rows().empty()) << socialOverlay().title();
        pages[socialOverlay().title()] = socialOverlay().rows().front().text;
        socialOverlay().nextPage();
    }
    // Titles are the map's keys, so a page seen twice would count once; a size of four means four
    // different pages.
    ASSERT_EQ(pages.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {{"Рекорды", "— 12"},
                                                            {"Бег голосом", "Пока нет рекордов"},
                                                            {"Скейт", "— 40"},
                                                            {"Футбол: голы", "Пока нет рекордов"}};
    for (auto [title, row] : expected) {
        // Checked before the lookup, because operator[] on a missing title would quietly add an
        // empty entry.
        ASSERT_TRUE(pages.count(title)) << title << " has no page";
        // Searches within the row, since other text such as a player's name may come before the
        // score.
        EXPECT_NE(pages[title].find(row), std::string::npos) << title << ": " << pages[title];
    }
}

}  // namespace
