// The play-through: score, top score, achievements and the pooled stage pieces.
#include "game/modes/jump/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/services/ScoreReports.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Instantiate.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Text.h"
#include "game/modes/jump/DetailsPanel.h"
#include "game/modes/jump/VoiceJump.h"
#include "game/services/AchievementToast.h"
#include "game/services/LeaderBoard.h"
#include "game/services/SocialIds.h"
#include "game/shell/CoinText.h"

namespace game {

namespace {
const char* const kAchievementKeys[] = {"unlockedAch1", "unlockedAch2", "unlockedAch3",
                                        "unlockedAch4", "unlockedAch5"};
constexpr const char* kTopScoreKey = "TOPSCORE";
}  // namespace

void GameManager::visitFields(vox::FieldVisitor& v) {
    v.field("panelDetail", panelDetail);
    v.field("scoreUi", scoreUi);
    v.field("topScoreUi", topScoreUi);
    v.field("m_stageTemplates", m_stageTemplates);
    v.field("m_stageParentGroup", m_stageParentGroup);
    v.field("m_SpanwerTrigger", m_SpanwerTrigger);
    v.field("bgRenderer", bgRenderer);
    v.field("bgSprites", bgSprites);
    v.field("GameOver", GameOver);
    v.field("score", score);
    v.field("m_distanceRan", m_distanceRan);
    v.field("distIn", distIn);
    v.field("lastDist", lastDist);
    v.field("show", show);
}

void GameManager::onCreate() {
    isInstance_ = vox::keepFirstOrRemoveSelf(_instance, this);
    if (isInstance_) GameOver = true;
}

void GameManager::onStart() {
    vox::Screen::setKeepAwake(engine(), true);
    vox::ProgressStore& store = vox::progressStore(engine());
    for (size_t i = 0; i < unlockedAch.size(); ++i)
        unlockedAch[i] = store.readInt(kAchievementKeys[i], 0) == 1;
    score = 0;
    if (scoreUi) scoreUi->setText("0");
    if (topScoreUi) topScoreUi->setText(std::to_string(store.readInt(kTopScoreKey, 0)));
    PreCreate(kFirstBatch);
    // Ends at once while GameOver holds; the run really starts with the first Reset().
    startRoutine(StartGame(), "StartGame");
}

void GameManager::onDestroy() {
    // The screen may sleep again once the course is gone (the menu does not need it awake).
    if (isInstance_) vox::Screen::setKeepAwake(engine(), false);
}

float GameManager::markerX() const {
    vox::Object* marker = m_SpanwerTrigger.get();
    return marker ? marker->position().x : 0.0f;
}

void GameManager::onFrame() {
    // The back key belongs to the scene's BackAndroid, which goes back to the menu.
    if (GameOver) return;
    m_distanceRan = markerX();
    returnStagesBehind();
    if (scoreUi) scoreUi->setText(std::to_string(score));
    CheckAchievement();
}

void GameManager::addScore() {
    if (score < std::numeric_limits<int>::max()) ++score;
}

int GameManager::coinsThisRun() const {
    return std::max(0, int(int64_t(CoinText::Coin(engine())) - coinsAtStart_));
}

void GameManager::CheckAchievement() {
    using IdOf = std::string (*)(vox::Engine&);
    static constexpr IdOf ids[] = {
        &SocialIds::achievement_scream_power_5, &SocialIds::achievement_scream_power_10,
        &SocialIds::achievement_scream_power_15, &SocialIds::achievement_scream_power_20,
        &SocialIds::achievement_scream_power_25};
    for (size_t i = 0; i < kAchievementScores.size(); ++i) {
        if (score != kAchievementScores[i] || unlockedAch[i]) continue;
        // Marked as reached before the report: a report made while signed out is not tried again.
        vox::progressStore(engine()).writeInt(kAchievementKeys[i], 1);
        unlockedAch[i] = true;
        const std::string id = ids[i](engine());
        if (AchievementToast* toast = AchievementToast::_instance.get()) toast->Show(id);
        if (LeaderBoard* board = LeaderBoard::mInstance.get()) board->UnlockAchievement(id);
    }
}

void GameManager::Reset() {
    vox::ProgressStore& store = vox::progressStore(engine());
    int top = store.readInt(kTopScoreKey, 0);
    if (top < score) {
        store.writeInt(kTopScoreKey, score);
        if (topScoreUi) topScoreUi->setText(std::to_string(score));
        ReportScore(engine(), kJumpBoard, score);
    }
    lastDist = 0;
    score = 0;
    for (const vox::ObjectHandle& h : m_stageSpawnPoolUsed)
        if (vox::Object* stage = h.get(); stage && stage->activeSelf()) stage->setActive(false);
    // They are all free again; the list would otherwise grow by every stage of every run.
    m_stageSpawnPoolUsed.clear();
    GameOver = false;
    coinsAtStart_ = CoinText::Coin(engine());
    if (bgRenderer && !bgSprites.empty())
        bgRenderer->setSprite(bgSprites[size_t(vox::random().range(0, int(bgSprites.size())))]);
    // One placing routine per play-through: a restart must not leave the old one placing too.
    stopRoutine("StartGame");
    startRoutine(StartGame(), "StartGame");
    vox::log::info("GameManager -> Rest");
}

void GameManager::PreCreate(int _num) {
    if (m_stageTemplates.empty()) {
        if (!warnedNoTemplates_) vox::log::warning("GameManager: no stage templates to copy");
        warnedNoTemplates_ = true;
        return;
    }
    vox::Object* group = m_stageParentGroup.get();
    for (int i = 0; i < _num; ++i) {
        const vox::TemplateRef& tpl =
            m_stageTemplates[size_t(vox::random().range(0, int(m_stageTemplates.size())))];
        vox::Object* copy = vox::instantiate(object().world(), tpl);
        if (!copy) continue;
        if (group) copy->setParent(group, true);
        copy->setActive(false);
        m_stageSpawnPool.push_back(copy->handle());
    }
}

namespace {
// The world x of the stage's rightmost part (a raft may have moved away from its stage).
float rightmostX(const vox::Object& o) {
    float x = o.position().x;
    for (const vox::ObjectHandle& h : o.children())
        if (const vox::Object* c = h.get()) x = std::max(x, rightmostX(*c));
    return x;
}
}  // namespace

void GameManager::returnStagesBehind() {
    VoiceJump* character = VoiceJump::_instance.get();
    if (!character) return;
    float limit = character->object().position().x - kStageBehind;
    std::erase_if(m_stageSpawnPoolUsed, [limit](const vox::ObjectHandle& h) {
        vox::Object* stage = h.get();
        if (!stage || !stage->activeSelf()) return true;  // gone, or put away by a reset
        if (rightmostX(*stage) >= limit) return false;
        stage->setActive(false);
        return true;
    });
}

void GameManager::placeStage() {
    std::vector<vox::Object*> free;
    for (const vox::ObjectHandle& h : m_stageSpawnPool)
        if (vox::Object* stage = h.get(); stage && !stage->activeSelf()) free.push_back(stage);
    if (free.empty()) {
        PreCreate(kRefillBatch);
        return;
    }
    vox::Object* stage = free[size_t(vox::random().range(0, int(free.size())))];
    float x = markerX();
    stage->setPosition({x, stage->position().y, 0});
    stage->setActive(true);
    lastDist = x;
    m_stageSpawnPoolUsed.push_back(stage->handle());
}

vox::Routine GameManager::StartGame() {
    while (!GameOver) {
        distIn = vox::random().range(3.0f, 4.5f);
        while (!GameOver && std::fabs(m_distanceRan - lastDist) < distIn) co_await vox::nextFrame();
        // A play-through that ended during the wait still gets this last stage.
        placeStage();
        co_await vox::nextFrame();
    }
}

void GameManager::ShowHideDetail() {
    if (panelDetail) panelDetail->setTrigger(show ? "in" : "out");
    show = !show;
    // The panel's card follows, so what is out of sight takes no presses.
    if (DetailsPanel* panel = panelDetail ? panelDetail->object().get<DetailsPanel>() : nullptr)
        panel->slide(!show);
}

}  // namespace game
