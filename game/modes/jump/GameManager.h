// One play-through of the voice jump mode: the score on screen, the top score, the five score
// achievements, and the course ahead built from pooled stage pieces each time the marker has
// run a few more units. The character starts and ends the play-through (Reset, GameOver).
// The back key is not handled here: the scene's BackAndroid takes the player to the menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace game {

class GameManager : public vox::Behaviour {
  public:
    // The play-through of the current scene. The first one keeps it; a second GameManager in
    // the same scene removes itself.
    inline static vox::Ref<GameManager> _instance;

    // Score thresholds of the five achievements, and the stage pool's batch sizes.
    static constexpr std::array<int, 5> kAchievementScores{5, 10, 15, 20, 25};
    static constexpr int kFirstBatch = 10;
    static constexpr int kRefillBatch = 5;
    // A placed stage whose every part is this far behind the character goes back to the pool
    // (the lower row's platforms go at the same distance), so an endless run reuses a few
    // copies instead of making new ones for ever.
    static constexpr float kStageBehind = 14;

    vox::Ref<vox::Animator> panelDetail;
    vox::Ref<vox::Text> scoreUi;
    vox::Ref<vox::Text> topScoreUi;
    std::vector<vox::TemplateRef> m_stageTemplates;
    vox::ObjectHandle m_stageParentGroup;
    // The marker: its x is the distance run and where the next stage goes.
    vox::ObjectHandle m_SpanwerTrigger;
    vox::Ref<vox::SpriteRenderer> bgRenderer;
    std::vector<std::string> bgSprites;

    // Every stage copy made so far (the inactive ones are free), and those placed and still out
    // on the course.
    std::vector<vox::ObjectHandle> m_stageSpawnPool;
    std::vector<vox::ObjectHandle> m_stageSpawnPoolUsed;

    bool GameOver = true;
    int score = 0;
    float m_distanceRan = 0;
    // unlockedAch[n] is achievement n + 1 already reported ("unlockedAch1" … "unlockedAch5").
    std::array<bool, 5> unlockedAch{};
    float distIn = 3;
    float lastDist = 0;
    bool show = true;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    // Ends the play-through (keeping a new top score) and starts the next one.
    void Reset();
    void ShowHideDetail();
    // Makes `_num` more stage copies, inactive, under the stage group.
    void PreCreate(int _num);
    void CheckAchievement();
    vox::Routine StartGame();

    // One more point, held at the top of the int range.
    void addScore();
    // Coins the wallet gained since this play-through began (pickups and chests).
    int coinsThisRun() const;

    // Gives the placed stages that are far behind the character back to the pool.
    void returnStagesBehind();

  private:
    void placeStage();
    float markerX() const;
    bool isInstance_ = false;
    bool warnedNoTemplates_ = false;
    int32_t coinsAtStart_ = 0;
};

}  // namespace game
