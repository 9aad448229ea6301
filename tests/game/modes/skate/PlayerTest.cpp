// The skater and the run: the best score at the end of a run, what counts as a jump tap, which
// tags are ground and obstacles, and the "Skate" statistic that mirrors the best score.
#include "game/modes/skate/Player.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Contact.h"
#include "engine/input/Key.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/InputDriver.h"
#include "game/services/InterstitialAd.h"
#include "game/shell/RecordAccount.h"
#include "tests/game/modes/skate/SkateSceneFixture.h"

using namespace vox;

namespace {

using SkatePlayer = skatetest::SkateScene;

struct BestCase {
    const char* name;
    const char* earlier;  // the preference file before the run ("" for none)
    float score;          // at the end of the run
    int stored;           // "ScoreS" afterwards
    bool flushed;         // the file was written again
};

TEST_F(SkatePlayer, TheBestScoreAtTheEndOfARun) {
    const BestCase cases[] = {
        {"a better run keeps its whole part", "ScoreS : 10 : System.Int32", 12.95f, 12, true},
        {"beaten by less than a point, 12 is stored again", "ScoreS : 12 : System.Int32", 12.4f, 12,
         true},
        {"a run that only equals the best stores nothing", "ScoreS : 12 : System.Int32", 12.0f, 12,
         false},
        {"the first run above 0 makes the key", "", 0.5f, 0, true},
    };
    for (const BestCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.restart();  // a clean engine for each row, on a data folder of its own
        std::filesystem::remove(prefsPath());
        if (*c.earlier) writePrefs(c.earlier);
        enter();
        // What is on disk now stands for "not written since": a flush replaces it.
        writePrefs("untouched");
        player().score = c.score;
        player().GameOver();
        EXPECT_TRUE(game::TextPrefs::shared(h.engine()).finishSaving());
        EXPECT_EQ(game::TextPrefs::shared(h.engine()).readInt("ScoreS", -1), c.stored);
        if (c.flushed)
            EXPECT_EQ(readPrefs(), "ScoreS : " + std::to_string(c.stored) + " : System.Int32");
        else
            EXPECT_EQ(readPrefs(), "untouched");
    }
}

TEST_F(SkatePlayer, TheBestScoreShowsAndIsTheSkateStatistic) {
    writePrefs("ScoreS : 37 : System.Int32");
    enter();
    EXPECT_EQ(bestText(), "Рекорд: 37");
    EXPECT_EQ(progressStore(h.engine()).readInt("Skate", -1), 37);
    EXPECT_EQ(game::RecordAccount::Skate(h.engine()), 37);
    // Something else wrote the statistic: the next frame puts the best score back.
    progressStore(h.engine()).writeInt("Skate", 3);
    h.step();
    EXPECT_EQ(progressStore(h.engine()).readInt("Skate", -1), 37);

    player().score = 50.7f;
    player().GameOver();
    h.step(2);  // the scene starts again
    EXPECT_EQ(bestText(), "Рекорд: 50");
    EXPECT_EQ(progressStore(h.engine()).readInt("Skate", -1), 50);
    EXPECT_EQ(game::RecordAccount::Skate(h.engine()), 50);
}

enum class Tap { At, SpaceKey };
struct TapCase {
    const char* name;
    Tap how;
    float y;  // canvas pixels from the bottom (the screen is 1080 high)
    bool jumps;
};

TEST_F(SkatePlayer, ATapInTheLowerFourFifthsJumps) {
    const TapCase cases[] = {
        {"low on the screen", Tap::At, 100, true},
        {"at 80 % of the height", Tap::At, 864, true},
        {"just above 80 %", Tap::At, 865, false},
        {"at the top, where the buttons are", Tap::At, 1050, false},
        {"Space on a desktop", Tap::SpaceKey, 0, true},
    };
    enter();
    clearCourse();
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        waitOnGround();
        if (c.how == Tap::SpaceKey)
            vox::testing::pressKey(h, Key::Space);
        else
            vox::testing::clickAt(h, {960, c.y});
        h.step(3);
        EXPECT_EQ(body().velocity().y > 3, c.jumps) << "vertical speed " << body().velocity().y;
        EXPECT_EQ(player().canJump, !c.jumps);
        ASSERT_TRUE(h.stepUntil([&] { return player().canJump; }, 3.0));
    }
}

TEST_F(SkatePlayer, ASecondTapInTheAirDoesNotJump) {
    enter();
    clearCourse();
    waitOnGround();
    vox::testing::clickAt(h, {960, 300});
    h.step(10);
    float rising = body().velocity().y;
    ASSERT_GT(rising, 1) << "the first tap did not jump";
    vox::testing::clickAt(h, {960, 300});
    vox::testing::pressKey(h, Key::Space);
    h.step(2);
    EXPECT_LT(body().velocity().y, rising);
    EXPECT_FALSE(player().canJump);
    // Back on the road, the next tap jumps again.
    ASSERT_TRUE(h.stepUntil([&] { return player().canJump; }, 3.0));
    h.step(2);
    vox::testing::clickAt(h, {960, 300});
    h.step(3);
    EXPECT_GT(body().velocity().y, 3);
}

struct TagCase {
    const char* tag;
    bool restoresJump;
    bool ends;
};

TEST_F(SkatePlayer, TagsThatContainGroundOrEnemy) {
    const TagCase cases[] = {
        {"Ground", true, false},  {"PlaygroundGroundTile", true, false},
        {"ground", false, false}, {"Grund", false, false},
        {"xEnemyx", false, true}, {"EnemyGround", true, true},
        {"enemy", false, false},  {"Player", false, false},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.tag);
        h.restart();
        enter();
        player().canJump = false;
        Contact contact;
        contact.otherTag = c.tag;
        contact.trigger = true;
        player().onTriggerBegin(contact);
        EXPECT_EQ(player().canJump, c.restoresJump);
        EXPECT_EQ(player().isDead, c.ends);
    }
}

TEST_F(SkatePlayer, ARunEndsOnceWhenBodyAndFeetTouchTheSameObstacle) {
    enter();
    const int requests = game::InterstitialAd::countPress(h.engine());
    Contact enemy;
    enemy.otherTag = "Enemy";
    enemy.trigger = true;
    // Both colliders of the skater report the obstacle after the same physics step, to every
    // behaviour of the skater (the run and its advert request).
    for (int collider = 0; collider < 2; ++collider)
        for (const auto& c : skater()->components()) c->onTriggerBegin(enemy);
    ObjectHandle first = skater()->handle();
    ASSERT_TRUE(h.stepUntil([&] { return !first.get(); }, 1.5));
    EXPECT_EQ(game::InterstitialAd::countPress(h.engine()), requests + 2);
    EXPECT_EQ(h.countLogged("Showing Ad: "), 1);
}

}  // namespace
