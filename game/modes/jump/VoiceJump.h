// The character of the voice jump mode: a quiet hum walks it to the right, a voice above the
// player's threshold on the jump slider pushes it off the ground. Enemies and water end the run;
// score gates and coins are counted as it passes them. With a voice calibration stored, the walk
// floor, the walk ceiling and the slider's threshold come from it. With hand control switched on,
// keys and touches stand in for the voice and give the very same walk and jump. The back key
// pauses a run and resumes a paused one. A calibration made with the hum detector also has the
// voice pass the voice processing: only what the detector takes for a hum (or the player's talk,
// louder than the room) walks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "game/shell/BackStep.h"
#include "game/voice/HandControl.h"
#include "game/voice/HumHearing.h"
#include "game/voice/VoiceProcessing.h"
#include "game/voice/VoiceThresholds.h"

namespace game {

class VoiceJump : public vox::Behaviour,
                  public VoiceThresholds,
                  public BackStep,
                  public HumHearing {
  public:
    // Above this level the voice no longer walks (it is a shout, and may jump).
    static constexpr float kWalkCeiling = -9;
    // A ground contact whose normal (from the character to the ground) points up more than
    // this is a ceiling over the character, not ground to stand on.
    static constexpr float kCeilingNormal = 0.5f;

    // What the voice does in one physics step.
    struct Control {
        bool jump = false;
        bool walk = false;
    };
    // The whole voice control: walk for a hum between `startWalk` and the ceiling (−9 dB), jump
    // (on the ground) for a level from the threshold up to the slider's maximum.
    static Control controlFor(float db, float threshold, float sliderMax, float startWalk,
                              bool grounded, float walkCeiling = kWalkCeiling);
    // The same control from the hands: a held walk key or finger walks, a jump key or a second
    // finger jumps (on the ground).
    static Control controlFromHands(bool walk, bool jump, bool grounded);
    // The velocity held to the ground or air speed limit, keeping its direction.
    static vox::Vec2 limitSpeed(vox::Vec2 velocity, bool grounded, float maxSpeed, float maxSpeedJ);

    inline static vox::Ref<VoiceJump> _instance;

    vox::Ref<vox::Slider> jumpSlider;
    int multiply = 0;
    float jumpForce = 160;
    float maxSpeedJ = 4;
    float walkForce = 4.4f;
    float startWalk = -60;
    float maxSpeed = 4;
    // Above this level the voice no longer walks; a calibration lifts it over the player's shout.
    float walkCeiling = kWalkCeiling;
    vox::Ref<vox::SpriteRenderer> eye;
    std::string deadEyeSpr;
    std::string eyeSprite;
    vox::TemplateRef splash;
    vox::Ref<vox::ParticleEmitter> particleMelodie;
    vox::Ref<vox::SoundSource> myFx;
    std::string clickFx;
    bool isGrounded = false;
    vox::Vec2 startPos;
    float dbValJumpRange = 0;
    vox::ObjectHandle PauseMenu;
    bool isDead = false;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onEarlyFrame() override;
    void onFixedStep() override;
    void onCollisionBegin(const vox::Contact& contact) override;
    void onCollisionEnd(const vox::Contact& contact) override;
    void onTriggerBegin(const vox::Contact& contact) override;
    void onDestroy() override;

    vox::Object* backTarget() override;
    void back() override;

    void PauseGame();
    void ResumeGame();
    void LoadMenu();
    void RestartGame();
    void JumpSliderValueChanged();
    void Restart();

    vox::Routine ResetPlayerFirstTime();
    vox::Routine DeathPause();

    // VoiceThresholds: what the level meter marks.
    float walkFromDb() const override { return startWalk; }
    float jumpFromDb() const override { return dbValJumpRange; }
    float walkUpToDb() const override { return walkCeiling; }
    // HumHearing: what the meter's hum mark shows — a hum the detector hears, loud enough to walk.
    bool listensForHum() const override { return voice_ != nullptr; }
    bool hearsHum() const override;
    // Whether the voice has pushed the character off the ground since the scene began.
    bool hasJumped() const { return jumped_; }

  private:
    // Takes the stored calibration's thresholds, when there is one.
    void applyCalibration();
    void setEmission(bool on);
    void showDeadEye();
    void dieOnEnemy();
    void dieInWater();

    vox::Ref<vox::Body> rb_;
    vox::Ref<vox::Animator> anim_;
    vox::Ref<vox::Collider> collider_;
    bool paused_ = false;
    HandControl hands_;
    // The calibrated voice path, with a detector calibration only.
    std::unique_ptr<VoiceProcessing> voice_;
    bool jumped_ = false;
    // Ground pieces touched from below: their contacts neither ground nor unground the
    // character.
    std::vector<vox::ObjectHandle> ceilings_;
};

}  // namespace game
