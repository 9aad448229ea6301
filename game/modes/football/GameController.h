// One football match at a time: start and reset, the match clock, the score, a 2 s pause and a
// kick-off from the side that conceded after each goal, the result when the clock reaches 0,
// surrender, pause, restart and the way back to the menu, and the sky colour.
//
// The computer defends the left goal ("LeftNet"), the player the right one ("RightNet");
// `goals` counts the player's goals, `goalsConceded` the computer's, and every score text shows
// the computer's count first ("1 : 2").
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/modes/football/AIPlayer.h"
#include "game/modes/football/Character2DController.h"

namespace game {

class GameController : public vox::Behaviour {
  public:
    // The scene's match controller. The first one keeps it; a second one destroys its own object.
    static GameController* Instance() { return instance_.get(); }
    // Result of the last finished match: 0 none (set before the first frame), 1 lost, 2 draw,
    // 3 won. Kept by the running engine.
    static int& Generator(vox::Engine& engine);

    std::vector<vox::Color> skyColors;
    vox::ObjectHandle targetLeft;
    vox::ObjectHandle targetRight;
    vox::ObjectHandle ball;
    vox::ObjectHandle playerComputer;
    vox::ObjectHandle player;
    vox::Ref<Character2DController> playerController;
    vox::Ref<AIPlayer> aiController;
    // Ball positions: the kick-off after a goal into the left goal, the match start, and the
    // kick-off after a goal into the right goal.
    vox::Vec3 posLeft{-2, 0, 0};
    vox::Vec3 posCenter{0, 1, 0};
    vox::Vec3 posRight{2, 0, 0};
    // The player's head picture (no operation here writes it).
    vox::Ref<vox::SpriteRenderer> pHead;
    // Length of a match in whole seconds.
    float matchTime = 90;
    vox::ObjectHandle PauseMenu;

    // From a goal until the kick-off that follows it.
    bool Scored() const { return scored_; }
    // Once the match has ended (clock at 0 or surrender).
    bool EndMatch() const { return endMatch_; }
    int goals() const { return goals_; }
    int goalsConceded() const { return goalsConceded_; }

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void StartGame();
    // Shows (true) or hides (false) the two targets, the ball and both footballers.
    void SetObjectsInMatch(bool value);
    // Counts a goal; `netOfAIPlayer` is true when the ball went into the computer's goal.
    void ScoredAgainst(bool netOfAIPlayer);
    void RestartMatch();
    // Ends the match as lost, at once.
    void Surrender();
    void PauseGame();
    void ResumeGame();
    void ExitToMenu();
    void ChangeSkyColor();

    // The match clock, started by name so that a surrender can stop it.
    vox::Routine RunMatchTime();

    // The clock as the player sees it: 90, 89 … (a whole number has no decimals).
    static std::string clockText(float seconds);

  private:
    void Reset();
    vox::Routine ContinueMatch(bool netOfAIPlayer);
    void endByClock();
    void restartClock();
    void recordStartPositions();
    void showScore();
    void setTimeScale(double scale);
    void clearFootballerFlags();
    // "Cry" or "Celebrate" of a footballer, through the hashes its controller keeps.
    enum class Flag { Cry, Celebrate };
    void setPlayerFlag(Flag f, bool on);
    void setComputerFlag(Flag f, bool on);
    void placeBall(vox::Vec3 where);

    inline static vox::Ref<GameController> instance_;
    vox::Vec3 playerComputerOriginalPos;
    vox::Vec3 playerOriginalPos;
    int goals_ = 0;
    int goalsConceded_ = 0;
    bool scored_ = false;
    bool endMatch_ = false;
    bool positionsRecorded_ = false;
};

}  // namespace game
