// The play-through: achievements, the top score, the stage pool and the details panel.
#include "game/modes/jump/GameManager.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/services/LocalSocialService.h"
#include "engine/services/PlatformServices.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/services/LeaderBoard.h"
#include "game/services/SocialIds.h"

using namespace vox;
using game::GameManager;

namespace {

struct GameManagerTest : ::testing::Test {
    vox::testing::Harness h;
    GameManager* run = nullptr;
    Object* marker = nullptr;
    Object* stages = nullptr;
    Text* scoreText = nullptr;
    Text* topText = nullptr;

    // Builds the play-through; `prepare` runs on the store first (a returning player).
    void make() {
        World& w = h.world();
        w.create("LeaderBoard")->add<game::LeaderBoard>();
        marker = w.create("Marker");
        stages = w.create("Stages");
        scoreText = w.create("Score")->add<Text>();
        topText = w.create("Top")->add<Text>();
        Object* panel = w.create("Details");
        panel->add<Animator>();
        run = w.create("GameManager")->add<GameManager>();
        run->m_stageTemplates = {TemplateRef{"StageCoins"}};
        run->m_stageParentGroup = stages->handle();
        run->m_SpanwerTrigger = marker->handle();
        run->scoreUi = scoreText;
        run->topScoreUi = topText;
        run->panelDetail = panel->get<Animator>();
        h.step();
        // The local player signs in a moment after the leaderboard starts.
        ASSERT_TRUE(
            h.stepUntil([] { return game::LeaderBoard::mInstance->playerIsLoggedIn(); }, 2.0));
    }
    LocalSocialService& social() {
        return static_cast<LocalSocialService&>(h.engine().module<PlatformServices>()->social());
    }
    // Score set the way the gates add it, then a frame for the check and some time for the report.
    void reach(int score) {
        run->score = score;
        h.step();
        h.stepSeconds(0.5);
    }
    int activeStages() const {
        int n = 0;
        for (auto& s : run->m_stageSpawnPool)
            if (s.get() && s->activeSelf()) ++n;
        return n;
    }
};

TEST_F(GameManagerTest, StartsIdleWithTenInactiveStages) {
    progressStore(h.engine()).writeInt("TOPSCORE", 12);
    make();
    EXPECT_TRUE(run->GameOver);
    EXPECT_EQ(run->m_stageSpawnPool.size(), 10u);
    EXPECT_EQ(activeStages(), 0);
    EXPECT_EQ(stages->childCount(), 10u);
    EXPECT_EQ(scoreText->text(), "0");
    EXPECT_EQ(topText->text(), "12");
}

TEST_F(GameManagerTest, AchievementsOnlyOnTheExactScoreAndOnce) {
    make();
    run->Reset();
    reach(4);
    reach(6);  // 5 was jumped over
    EXPECT_EQ(progressStore(h.engine()).readInt("unlockedAch1", 0), 0);
    EXPECT_FALSE(social().unlocked(game::SocialIds::achievement_scream_power_5(h.engine())));
    reach(10);
    EXPECT_EQ(progressStore(h.engine()).readInt("unlockedAch2", 0), 1);
    EXPECT_TRUE(run->unlockedAch[1]);
    EXPECT_TRUE(social().unlocked(game::SocialIds::achievement_scream_power_10(h.engine())));
    EXPECT_EQ(scoreText->text(), "10");
}

TEST_F(GameManagerTest, AnAchievementStoredInAnEarlierRunIsNotReportedAgain) {
    progressStore(h.engine()).writeInt("unlockedAch1", 1);
    make();
    EXPECT_TRUE(run->unlockedAch[0]);
    run->Reset();
    reach(5);
    EXPECT_FALSE(social().unlocked(game::SocialIds::achievement_scream_power_5(h.engine())));
}

TEST_F(GameManagerTest, ResetKeepsOnlyAHigherScore) {
    progressStore(h.engine()).writeInt("TOPSCORE", 8);
    make();
    run->Reset();
    run->score = 8;
    run->Reset();
    EXPECT_EQ(progressStore(h.engine()).readInt("TOPSCORE", 0), 8);
    run->score = 9;
    run->Reset();
    EXPECT_EQ(progressStore(h.engine()).readInt("TOPSCORE", 0), 9);
    EXPECT_EQ(topText->text(), "9");
    EXPECT_EQ(run->score, 0);
    EXPECT_FALSE(run->GameOver);
    EXPECT_EQ(h.countLogged("GameManager -> Rest"), 3);
}

TEST_F(GameManagerTest, StagesArePlacedAtTheMarkerAsItRuns) {
    make();
    marker->setPosition({20, 3});
    run->Reset();
    h.step(2);
    ASSERT_EQ(run->m_stageSpawnPoolUsed.size(), 1u);
    Object* first = run->m_stageSpawnPoolUsed[0].get();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FLOAT_EQ(first->position().x, 20);
    EXPECT_FLOAT_EQ(first->position().y, 0);  // the stage keeps its own height
    // Less than three units further: nothing new.
    marker->setPosition({22.9f, 3});
    h.step(3);
    EXPECT_EQ(run->m_stageSpawnPoolUsed.size(), 1u);
    marker->setPosition({24.6f, 3});
    h.step(2);
    EXPECT_EQ(run->m_stageSpawnPoolUsed.size(), 2u);
}

TEST_F(GameManagerTest, ARestartKeepsOneStageAtATime) {
    make();
    run->Reset();
    run->Reset();  // the pause menu's restart: the first play-through's placing must stop
    h.step();
    marker->setPosition({5, 0});
    h.step();
    EXPECT_EQ(run->m_stageSpawnPoolUsed.size(), 1u);
}

TEST_F(GameManagerTest, AFullPoolGrowsByFiveInsteadOfPlacing) {
    make();
    run->Reset();
    for (auto& s : run->m_stageSpawnPool) s->setActive(true);
    marker->setPosition({5, 0});
    h.step();
    EXPECT_EQ(run->m_stageSpawnPool.size(), 15u);
    EXPECT_EQ(run->m_stageSpawnPoolUsed.size(), 0u);
    h.step(2);
    EXPECT_EQ(run->m_stageSpawnPoolUsed.size(), 1u);
}

TEST_F(GameManagerTest, ResetFreesTheStagesOfThePlayThrough) {
    make();
    run->Reset();
    for (float x : {5.0f, 10.0f, 15.0f}) {
        marker->setPosition({x, 0});
        h.step(2);
    }
    ASSERT_EQ(activeStages(), 3);
    run->Reset();
    // The three are free again; the new play-through starts by placing one at the marker,
    // which may well be one of them.
    EXPECT_EQ(run->m_stageSpawnPoolUsed.size(), 1u);
    EXPECT_EQ(activeStages(), 1);
}

TEST_F(GameManagerTest, DetailsSlideInThenOut) {
    make();
    auto* anim = run->panelDetail.get();
    run->ShowHideDetail();
    EXPECT_TRUE(anim->triggerSet("in"));
    EXPECT_FALSE(run->show);
    run->ShowHideDetail();
    EXPECT_TRUE(anim->triggerSet("out"));
    EXPECT_TRUE(run->show);
}

TEST_F(GameManagerTest, ASecondPlayThroughInTheSceneGivesWay) {
    make();
    Object* another = h.world().create("Another");
    another->add<GameManager>();
    EXPECT_EQ(GameManager::_instance.get(), run);
    h.step();
    EXPECT_EQ(another->get<GameManager>(), nullptr);  // it removed itself; its object stays
    EXPECT_EQ(run->m_stageSpawnPool.size(), 10u);     // and made no stages of its own
}

}  // namespace
