// The leaderboard object: one survives scene loads, sign-in at start and from ShowLeaderUI,
// achievement reports with the record sound, scores, and the service's views.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "engine/core/Operations.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/ProgressStore.h"
#include "game/services/LeaderBoard.h"
#include "game/services/SocialIds.h"
#include "tests/support/ServicesScene.h"

using game::LeaderBoard;
using game::SocialIds;

namespace {

// Stands in for the voice jump's sound player: counts the record sounds it is asked to play.
struct RecordSoundProbe : vox::Behaviour {
    // Static, so a test can read the count without holding the probe object. It also outlives each
    // test, which is why SetUp sets it back to zero.
    inline static int plays = 0;
    void PlayRecrod() { ++plays; }
};

struct LeaderBoardTest : voxtest::ServicesScene {
    void SetUp() override {
        // The leaderboard knows nothing of this test type, so the call has to reach the probe
        // through the registered name PlayRecrod. A different spelling here would leave the count
        // at zero.
        vox::TypeRegistry::instance()
            .add<RecordSoundProbe>("RecordSoundProbe")
            .op("PlayRecrod", &RecordSoundProbe::PlayRecrod);
        RecordSoundProbe::plays = 0;
    }
    LeaderBoard& board() { return *LeaderBoard::mInstance.get(); }
    // The probe stands in for the scene's own sound player, which steps aside so that the
    // record sound reaches the probe.
    void addSoundPlayer() {
        // The scene's own object is switched off before the probe's object takes the same name, so
        // only one active AudioManager is left. A scene that has none is accepted too.
        if (vox::Object* own = h.find("AudioManager")) own->setActive(false);
        h.world().create("AudioManager")->add<RecordSoundProbe>();
    }
};

TEST_F(LeaderBoardTest, TheFirstSurvivesAndACopyDestroysItself) {
    enter();
    LeaderBoard* first = LeaderBoard::mInstance.get();
    ASSERT_NE(first, nullptr);
    // Kept only to compare addresses after the load. The object behind it may be gone by then, so
    // it must not be dereferenced.
    game::InterstitialAd* oldWrapper = game::InterstitialAd::S.get();
    ASSERT_TRUE(h.engine().scenes().load("Game"));
    h.step(2);
    EXPECT_EQ(LeaderBoard::mInstance.get(), first);
    EXPECT_EQ(h.world().findComponents<LeaderBoard>().size(), 1u);
    // The rest of the services group stayed with its scene and was replaced by the new one.
    EXPECT_EQ(h.world().findComponents<game::InterstitialAd>().size(), 1u);
    EXPECT_NE(game::InterstitialAd::S.get(), oldWrapper);
    EXPECT_TRUE(game::InterstitialAd::S);
    // It signed in once, at its own first start.
    EXPECT_EQ(social().signInRequests(), 1);
    // The log covers both scene loads: a second leaderboard that signed in before destroying
    // itself would make this two.
    EXPECT_EQ(h.countLogged("You have successfully logged in"), 1);
    EXPECT_EQ(board().leaderBoardId(), "vox_high_score");
}

TEST_F(LeaderBoardTest, SignedOutNothingIsReportedAndTheNameIsEmpty) {
    // Set before enter(), because sign-in is requested while the scene starts; later would be too
    // late to make that request fail.
    social().setSignInFails(true);
    enter();
    addSoundPlayer();
    EXPECT_TRUE(h.logged("Login failed..", vox::LogLevel::Warning));
    EXPECT_FALSE(board().playerIsLoggedIn());
    EXPECT_EQ(board().playerName(), "");
    board().UnlockAchievement(SocialIds::achievement_scream_power_5(h.engine()));
    h.stepSeconds(1);
    EXPECT_FALSE(social().unlocked("vox_scream_power_5"));
    EXPECT_EQ(RecordSoundProbe::plays, 0);
    // A report that is sent and refused logs this line as a warning. Its absence shows that the
    // signed-out call sent nothing, rather than sending something that failed.
    EXPECT_FALSE(h.logged("achievement failed.."));
}

TEST_F(LeaderBoardTest, ShowLeaderUISignsInWhenSignedOutAndShowsTheBoardWhenSignedIn) {
    social().setSignInFails(true);
    enter();
    social().setSignInFails(false);
    board().ShowLeaderUI();
    EXPECT_TRUE(h.logged("Show Leaderboard.."));
    h.stepSeconds(0.5);
    // One request failed at the start, the second came from ShowLeaderUI.
    EXPECT_EQ(social().signInRequests(), 2);
    EXPECT_TRUE(board().playerIsLoggedIn());
    EXPECT_EQ(board().playerName(), vox::LocalSocialService::kUnnamedPlayer);
    // Signing in does not open the board by itself. It takes the second call below, which finds
    // the player signed in and so makes no third request.
    EXPECT_FALSE(social().overlay().visible());

    board().ShowLeaderUI();
    EXPECT_EQ(social().signInRequests(), 2);
    EXPECT_TRUE(social().overlay().visible());
    EXPECT_EQ(social().overlay().title(), "Рекорды");
}

TEST_F(LeaderBoardTest, AReachedAchievementPlaysTheRecordSoundOnce) {
    enter();
    addSoundPlayer();
    board().UnlockAchievement(SocialIds::achievement_scream_power_10(h.engine()));
    h.stepSeconds(0.5);
    EXPECT_EQ(RecordSoundProbe::plays, 1);
    EXPECT_TRUE(social().unlocked("vox_scream_power_10"));

    // The same kind of call now fails, and the count stays at the 1 left by the first report: the
    // sound follows the report's success, not the request.
    social().setReportsFail(true);
    board().UnlockAchievement(SocialIds::achievement_scream_power_15(h.engine()));
    h.stepSeconds(0.5);
    EXPECT_EQ(RecordSoundProbe::plays, 1);
    EXPECT_TRUE(h.logged("achievement failed..", vox::LogLevel::Warning));
}

TEST_F(LeaderBoardTest, TheAchievementsViewListsAllFiveWithTheReachedOnesMarked) {
    enter();
    board().UnlockAchievement(SocialIds::achievement_scream_power_5(h.engine()));
    board().UnlockAchievement(SocialIds::achievement_scream_power_25(h.engine()));
    h.stepSeconds(0.5);
    board().ShowAchievement();
    const vox::SocialOverlay& o = social().overlay();
    ASSERT_TRUE(o.visible());
    ASSERT_EQ(o.rows().size(), 5u);
    std::vector<bool> marked;
    for (auto& r : o.rows()) marked.push_back(r.marked);
    // Rows stand in rising order of power, 5, 10, 15, 20 and 25, so unlocking 5 and 25 marks the
    // first and the last.
    EXPECT_EQ(marked, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(o.rows()[0].text, "Сила крика: 5 очков");
    // The view covers the game until the player closes it.
    h.step(2);
    EXPECT_TRUE(h.engine().held());
    social().overlay().close();
    h.step();
    EXPECT_FALSE(h.engine().held());
}

TEST_F(LeaderBoardTest, ScoresArePostedAndReadBack) {
    enter();
    board().PostScore(17);
    h.stepSeconds(0.5);
    EXPECT_TRUE(h.logged("Score Posted.."));
    board().GetUserScores();
    h.stepSeconds(0.5);
    EXPECT_TRUE(h.logged("Received 1 scores"));

    social().setReportsFail(true);
    // Drops the lines of the successful post, so the empty log below speaks for the failing one
    // alone.
    h.clearLog();
    board().PostScore(30);
    h.stepSeconds(0.5);
    EXPECT_TRUE(h.logLines().empty());  // a failed score report is silent
}

// The names of the tables in the progress database file.
std::vector<std::string> tablesOf(const std::string& path) {
    std::vector<std::string> names;
    sqlite3* db = nullptr;
    // Opened read-only and without the create flag: a wrong path gives an empty list instead of
    // leaving a new database file behind.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                           -1, &s, nullptr);
        // The statement stays null when preparing it fails; the loop is then skipped, and
        // finalizing null does nothing.
        while (s && sqlite3_step(s) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    // Outside the if, because SQLite usually hands back a connection even when opening fails, and
    // that one must be closed too. Closing null is harmless.
    sqlite3_close(db);
    return names;
}

TEST_F(LeaderBoardTest, SignsInUnderTheStoredNameAndKeepsReportsBesideTheProgress) {
    // Stored before enter(), since the sign-in during the scene's start is what picks the name up.
    vox::progressStore(h.engine()).writeString("name", "Аня");
    enter();
    EXPECT_EQ(board().playerName(), "Аня");
    board().UnlockAchievement(SocialIds::achievement_scream_power_20(h.engine()));
    board().PostScore(40);
    h.stepSeconds(0.5);
    // Copied before the restart, so the check at the end opens the very file that the first launch
    // wrote.
    std::string file = vox::progressStore(h.engine()).path();

    h.restart();
    enter();
    EXPECT_EQ(vox::progressStore(h.engine()).readString("name"), "Аня");
    EXPECT_TRUE(social().unlocked("vox_scream_power_20"));
    board().GetUserScores();
    h.stepSeconds(0.5);
    // Nothing is posted after the restart, so the one score received is the 40 from the launch
    // before.
    EXPECT_TRUE(h.logged("Received 1 scores"));
    std::vector<std::string> tables = tablesOf(file);
    EXPECT_TRUE(std::count(tables.begin(), tables.end(), "social_achievements"));
    EXPECT_TRUE(std::count(tables.begin(), tables.end(), "social_scores"));
    EXPECT_GE(tables.size(), 3u);  // and the progress store's own
}

TEST_F(LeaderBoardTest, ViewQuestsOnlyLogs) {
    enter();
    // The whole log is compared below, line by line and in order, so what the scene's start logged
    // has to go first.
    h.clearLog();
    board().ViewQuests();
    EXPECT_EQ(h.logLines(),
              (std::vector<std::string>{"clicked:ViewQuests", "User Requests Quest Acceptance"}));
}

}  // namespace
