// The local social service: sign-in under the stored name, reports kept in the database file
// across a restart, best scores, failures the harness asks for, and the two views.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "engine/scene/Content.h"
#include "engine/services/LocalSocialService.h"
#include "engine/services/PlatformServices.h"
#include "engine/testing/Harness.h"
#include "tests/support/ShippedSettings.h"
#include "tests/support/TempContent.h"

using namespace vox;

namespace {

// Achievements and boards are fixed here so that the tests do not depend on the game's lists; the
// words of the views alone come from the shipped settings, and the view test compares against
// them.
SocialConfig testConfig() {
    SocialConfig c;
    // The game's words for the views, as the shipped settings give them.
    std::vector<std::string> problems;
    c.texts = SocialConfig::fromSettings(voxtest::shippedSettings(), problems).texts;
    // Gives power_5 to power_25 with titles such as "Сила 5". The order matters: the view shows
    // its rows in it, and a test expects power_15 at index 2.
    for (int n : {5, 10, 15, 20, 25})
        c.achievements.push_back({"", "power_" + std::to_string(n), "Сила " + std::to_string(n)});
    c.leaderboards.push_back({"", "board", "Рекорды"});
    // The trailing true makes reports to this board add up; "board" goes without it and keeps each
    // player's best.
    c.leaderboards.push_back({"", "goals", "Голы", true});
    return c;
}

// The service asks for the player's name through a callback that reads `name`, so a test changes
// player by assigning to it, with no new service.
struct LocalSocialServiceTest : ::testing::Test {
    std::string dir = vox::testing::makeTempFolder("voxarcade-social");
    std::string name = "Аня";
    std::unique_ptr<LocalSocialService> social;
    std::vector<std::string> answers;

    void SetUp() override { restart(); }
    // The service goes first because its store works on a file in the folder, and some platforms
    // refuse to remove a file that is open.
    void TearDown() override {
        social.reset();
        std::filesystem::remove_all(dir);
    }
    // The old service is destroyed before the new one is built on the same file. With the
    // assignment alone, the new store would be made while the old one still existed, which is no
    // true restart. What survives has to come from the database; tests sign in again afterwards.
    void restart() {
        social.reset();
        social = std::make_unique<LocalSocialService>(
            testConfig(), std::make_unique<SocialStore>(dir + "/progress.db"),
            [this] { return name; }, [](const std::string&) { return 0; });
    }
    // Builds a callback that records its outcome under a label, such as "score:ok", so `answers`
    // shows both the result and the order in which the callbacks ran.
    SocialService::Done note(std::string what) {
        return [this, what](bool ok) { answers.push_back(what + (ok ? ":ok" : ":failed")); };
    }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) social->tick(1.0 / 60), social->deliver();
    }
    // Leaves its own entry in `answers`, which is why the expected lists below contain
    // "signIn:ok".
    void signIn() {
        social->signIn(note("signIn"));
        run(0.5);
    }
};

TEST_F(LocalSocialServiceTest, ABoardThatAddsUpKeepsTheSumAcrossARestart) {
    signIn();
    social->reportScore(2, "goals", note("goal"));
    social->reportScore(1, "goals", note("goal"));
    run(0.5);
    restart();
    signIn();
    social->reportScore(1, "goals", note("goal"));
    run(0.5);
    // Reads the store directly: 2 + 1 from the first run and 1 from the second give 4, in a single
    // row for the player.
    auto scores = social->store().scores("goals");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, 4);
}

TEST_F(LocalSocialServiceTest, SignsInUnderTheStoredName) {
    EXPECT_FALSE(social->signedIn());
    EXPECT_EQ(social->userName(), "");
    social->signIn(note("signIn"));
    EXPECT_FALSE(social->signedIn());  // the answer comes later, never inside the call
    run(0.5);
    EXPECT_EQ(answers, std::vector<std::string>{"signIn:ok"});
    EXPECT_EQ(social->userName(), "Аня");
    name.clear();
    EXPECT_EQ(social->userName(), LocalSocialService::kUnnamedPlayer);
}

TEST_F(LocalSocialServiceTest, ReportsAreKeptInTheDatabaseAcrossARestart) {
    signIn();
    social->reportProgress("power_10", 100.0, note("ach"));
    social->reportScore(12, "board", note("score"));
    // A score below the best is still answered with ok; it just does not replace the 12.
    social->reportScore(7, "board", note("lower"));
    run(0.5);
    // The earlier reports have been run to their end, so they belong to the first player. The next
    // score goes under the new name without another sign-in.
    name = "Боря";
    social->reportScore(20, "board", note("other"));
    run(0.5);
    EXPECT_EQ(answers, (std::vector<std::string>{"signIn:ok", "ach:ok", "score:ok", "lower:ok",
                                                 "other:ok"}));

    restart();
    signIn();
    EXPECT_TRUE(social->unlocked("power_10"));
    EXPECT_FALSE(social->unlocked("power_5"));
    // Filled by the callback in a later frame, so it may be read only after run(); if no answer
    // came, the size check stops the test before the entries are used.
    std::vector<LeaderboardEntry> got;
    social->loadScores("board", [&](bool ok, const std::vector<LeaderboardEntry>& e) {
        EXPECT_TRUE(ok);
        got = e;
    });
    run(0.5);
    // Four reports were made, three of them scores by two players, and the board keeps one row for
    // each player, highest first: 20, then 12 with rank 2.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].player, "Боря");
    EXPECT_EQ(got[0].score, 20);
    EXPECT_EQ(got[1].player, "Аня");
    EXPECT_EQ(got[1].score, 12);  // the best one is kept
    EXPECT_EQ(got[1].rank, 2);
}

TEST_F(LocalSocialServiceTest, RefusedReports) {
    // Reported before signing in and run to its answer first, so the refusal stands ahead of
    // "signIn:ok" in the list.
    social->reportProgress("power_5", 100.0, note("signedOut"));
    run(0.5);
    signIn();
    social->reportProgress("nobody", 100.0, note("unknown"));
    social->reportScore(3, "", note("noBoard"));
    social->setReportsFail(true);
    social->reportScore(3, "board", note("failing"));
    run(0.5);
    EXPECT_EQ(answers, (std::vector<std::string>{"signedOut:failed", "signIn:ok", "unknown:failed",
                                                 "noBoard:failed", "failing:failed"}));
    EXPECT_FALSE(social->unlocked("power_5"));

    // Signing out first makes the failed sign-in start from a signed-out state, so signedIn()
    // shows that it changed nothing.
    social->signOut();
    social->setSignInFails(true);
    signIn();
    EXPECT_EQ(answers.back(), "signIn:failed");
    EXPECT_FALSE(social->signedIn());
}

TEST_F(LocalSocialServiceTest, TheAchievementsViewMarksTheReachedOnes) {
    signIn();
    social->reportProgress("power_5", 100.0, nullptr);
    social->reportProgress("power_15", 100.0, nullptr);
    // Progress of 50 is accepted but does not unlock, so the fourth row stays unmarked. These
    // reports also show that the callback may be null.
    social->reportProgress("power_20", 50.0, nullptr);
    run(0.5);
    social->showAchievements();
    // The same overlay serves both views, so this reference stays good and shows the leaderboard's
    // rows further down.
    const SocialOverlay& o = social->overlay();
    ASSERT_TRUE(o.visible());
    EXPECT_EQ(o.title(), "Достижения");
    ASSERT_EQ(o.rows().size(), 5u);
    std::vector<bool> marked;
    for (auto& r : o.rows()) marked.push_back(r.marked);
    EXPECT_EQ(marked, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(o.rows()[2].text, "Сила 15");
    social->overlay().close();
    EXPECT_FALSE(o.visible());

    social->reportScore(9, "board", nullptr);
    run(0.5);
    social->showLeaderboard("board");
    ASSERT_EQ(o.rows().size(), 1u);
    EXPECT_EQ(o.rows()[0].text, "1. Аня — 9");
    EXPECT_TRUE(o.rows()[0].marked);
}

// A report that cannot be written is answered as failed yet still counts as unlocked in memory, so
// the player keeps it until the game ends.
TEST_F(LocalSocialServiceTest, AnUnwritableDatabaseKeepsReportsForThisRunAndSaysSo) {
    std::filesystem::create_directories(dir + "/blocked.db");  // a folder where the file should be
    social = std::make_unique<LocalSocialService>(
        testConfig(), std::make_unique<SocialStore>(dir + "/blocked.db"), [this] { return name; },
        [](const std::string&) { return 0; });
    signIn();
    social->reportProgress("power_5", 100.0, note("ach"));
    run(0.5);
    EXPECT_EQ(answers.back(), "ach:failed");
    EXPECT_TRUE(social->unlocked("power_5"));
}



TEST(SocialTextsTest, TheViewsSayWhatTheSettingsGiveThem) {
    voxtest::TempContent content;
    // The number given for "offline" is the one wrong value. It is reported with its path, while
    // the other texts of the same block still take effect.
    content.write("settings.json", R"({"social": {
        "achievements": [{"id": "a1", "title": "First"}],
        "leaderboards": [{"id": "b1", "title": "Board"}],
        "texts": {"achievements": "Trophies", "noRecords": "Nothing here yet",
                  "offline": 5}}})");
    auto h = content.harness();
    ASSERT_NE(h->engine().content().settingsError(), std::nullopt);
    EXPECT_EQ(h->engine().content().settingsError()->message,
              "social/texts/offline: expected a string");
    SocialService& social = h->engine().module<PlatformServices>()->social();
    SocialOverlay& view = *social.view();
    // Nobody has reported a score, so the board is empty and the view shows the "noRecords" text
    // as its single row.
    social.showLeaderboard("b1");
    ASSERT_EQ(view.rows().size(), 1u);
    EXPECT_EQ(view.rows()[0].text, "Nothing here yet");
    view.close();
    social.showAchievements();
    EXPECT_EQ(view.title(), "Trophies");
}

TEST(SocialTextsTest, TheDevicesBestTakesItsScore) {
    SocialTexts say;
    say.yourBest = "best: {score}!";
    EXPECT_EQ(say.yourBestLine(42), "best: 42!");
    say.yourBest = "best";
    EXPECT_EQ(say.yourBestLine(42), "best");  // no place for the score: the text as it is
    EXPECT_EQ(SocialTexts{}.yourBestLine(7), "");  // no settings: the engine has no words
}

// The game's social tables are made when the game starts, not by the first report in play,
// whose frame (a run's best score, in the middle of a jump) would pay for opening the database
// and making them.
TEST(LocalSocialStoreAtStart, TheTablesAreReadyBeforeTheFirstFrame) {
    // No frame is stepped before the database is examined, so the tables can only come from the
    // engine's start.
    vox::testing::Harness h;
    ASSERT_NE(h.engine().module<PlatformServices>(), nullptr);
    sqlite3* db = nullptr;
    // Opened read-only and without the create flag, so a missing file fails here instead of being
    // made empty by the test itself.
    ASSERT_EQ(sqlite3_open_v2((h.dataDir() + "/progress.db").c_str(), &db, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    // Stays 0 if the query fails, so the final comparison catches that too. count(*) gives exactly
    // one row, so the callback runs once.
    int tables = 0;
    sqlite3_exec(
        db,
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
        "('social_scores', 'social_achievements')",
        [](void* out, int, char** v, char**) {
            *static_cast<int*>(out) = std::atoi(v[0]);
            // Zero tells sqlite3_exec to go on; another value would abort the query.
            return 0;
        },
        &tables, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(tables, 2);
}

}  // namespace
