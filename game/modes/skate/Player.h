// The skater and the run of the skate mode. The skater stays where it is while ground tiles
// slide in from the right; a tap in the lower four fifths of the screen (Space or the left mouse
// button on a desktop) makes it jump once it has touched ground since its last jump. Points come
// with every physics step, and the whole game runs faster and faster: the time scale grows by
// 0.1 every 20 s of game time, without end. Touching an obstacle ends the run: the camera
// shakes, a better score goes to the text preference file, an advert may show and the scene
// starts again a second later.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Body.h"
#include "engine/ui/Text.h"

namespace game {

class Player : public vox::Behaviour {
  public:
    // The best result, in the text preference file and mirrored as the "Skate" statistic.
    static constexpr const char* kBestKey = "ScoreS";
    // What one physics step adds to the score, and what one raise adds to the time scale.
    static constexpr float kScorePerStep = 0.1f;
    static constexpr double kSpeedUp = 0.1;
    static constexpr double kSpeedUpEvery = 20;
    // Where new tiles appear.
    static constexpr float kTileStartX = 10;
    // Taps above this share of the screen's height are the buttons', never a jump.
    static constexpr float kTapCeiling = 0.8f;

    // Ground tile templates, one of them picked at random for every new tile.
    std::vector<vox::TemplateRef> grounds;
    float jumoForce = 300;
    // The skater has touched ground since its last jump.
    bool canJump = false;
    bool isDead = false;
    vox::Ref<vox::Text> scoreLabel;
    vox::Ref<vox::Text> bestLabel;
    // Optional sounds, played on the skater's own sound source.
    vox::Ref<vox::SoundSource> myFx;
    std::string jumpFx;
    std::string crashFx;

    // Working state: the best result read when the run began, and this run's points.
    int BestScore = 0;
    float score = 0;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;
    void onTriggerBegin(const vox::Contact& contact) override;
    void onDestroy() override;

    // Back to the menu, at normal speed.
    void GoMenu();
    // One more ground tile at the right edge of the course.
    void CreateGround();
    // The end of a run, a second after the fatal contact: keeps a better score, asks for an
    // advert and starts the next run.
    void GameOver();
    vox::Routine InfiniteLoop();

    // The whole part of a score, as stored and shown (held inside the int range).
    static int wholePart(float points);
    // Whether this frame's input is a jump tap: the primary button (or the first finger) went
    // down at most `kTapCeiling` of the screen's height from the bottom, or Space went down.
    bool tapped() const;

  private:
    void showScore();
    void holdPlace();

    vox::Ref<vox::Body> rb_;
    float homeX_ = 0;  // the skater's place on the road
    int shownScore_ = -1;
    bool warnedNoGrounds_ = false;
};

}  // namespace game
