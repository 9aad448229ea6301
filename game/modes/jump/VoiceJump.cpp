// The voice-driven character: control in the physics step, contacts, deaths and resets.
#include "game/modes/jump/VoiceJump.h"

#include <algorithm>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Contact.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/modes/jump/AudioManager.h"
#include "game/modes/jump/DeathCard.h"
#include "game/modes/jump/GameManager.h"
#include "game/modes/jump/SimpleCameraShake.h"
#include "game/services/InterstitialAd.h"
#include "game/voice/AudioVisualizer.h"
#include "game/voice/VoiceCalibration.h"

namespace game {

VoiceJump::Control VoiceJump::controlFor(float db, float threshold, float sliderMax,
                                         float startWalk, bool grounded, float walkCeiling) {
    Control c;
    c.jump = db >= threshold && db <= sliderMax && grounded;
    c.walk = db <= walkCeiling && db >= startWalk;
    return c;
}

VoiceJump::Control VoiceJump::controlFromHands(bool walk, bool jump, bool grounded) {
    return Control{jump && grounded, walk};
}

vox::Vec2 VoiceJump::limitSpeed(vox::Vec2 velocity, bool grounded, float maxSpeed,
                                float maxSpeedJ) {
    float speed = velocity.length();
    if (speed > maxSpeed && grounded) return velocity * (maxSpeed / speed);
    if (speed > maxSpeedJ && !grounded) return velocity * (maxSpeedJ / speed);
    return velocity;
}

void VoiceJump::visitFields(vox::FieldVisitor& v) {
    v.field("jumpSlider", jumpSlider);
    v.field("multiply", multiply, vox::FieldRange{0, 1000});
    v.field("jumpForce", jumpForce);
    v.field("maxSpeedJ", maxSpeedJ, vox::FieldRange{0, 1000});
    v.field("walkForce", walkForce);
    v.field("startWalk", startWalk);
    v.field("maxSpeed", maxSpeed, vox::FieldRange{0, 1000});
    v.field("walkCeiling", walkCeiling);
    v.field("eye", eye);
    v.field("deadEyeSpr", deadEyeSpr);
    v.field("splash", splash);
    v.field("particleMelodie", particleMelodie);
    v.field("myFx", myFx);
    v.field("clickFx", clickFx);
    v.field("PauseMenu", PauseMenu);
    v.field("isGrounded", isGrounded);
    v.field("isDead", isDead);
    v.field("dbValJumpRange", dbValJumpRange);
}

void VoiceJump::onCreate() {
    vox::takeInstance(_instance, this);
}

void VoiceJump::onStart() {
    startRoutine(ResetPlayerFirstTime(), "ResetPlayerFirstTime");
    isDead = true;  // no control until the reset routine lets go
    rb_ = object().get<vox::Body>();
    anim_ = object().get<vox::Animator>();
    collider_ = object().get<vox::Collider>();
    object().world().time().timeScale = 1;
    if (vox::Object* pause = PauseMenu.get()) pause->setActive(false);
    if (eye) eyeSprite = eye->sprite();
    startPos = object().position().xy();
    applyCalibration();
    if (vox::Slider* slider = jumpSlider.get()) {
        // The listener goes with this component, so it never outlives the character.
        slider->onValueChanged().listen(
            *this, [this](const vox::OpArg& value) { dbValJumpRange = value.f; });
        dbValJumpRange = slider->value();
    }
}

void VoiceJump::applyCalibration() {
    const std::optional<VoiceCalibration> cal = VoiceCalibration::load(engine());
    if (!cal) return;
    startWalk = cal->walkFloorDb();
    walkCeiling = cal->walkCeilingDb();
    if (cal->tonal()) {
        voice_ = std::make_unique<VoiceProcessing>(vox::AudioModule::outputRate(engine()));
        voice_->setToneThreshold(cal->toneThreshold());
        voice_->setTalkFromDb(cal->talkFromDb());
    }
    if (vox::Slider* slider = jumpSlider.get()) {
        // The slider keeps room to either side of the player's threshold, and its top (the
        // loudest level that still jumps) stays over everything that walks.
        const float jump = cal->jumpDb();
        slider->setRange(std::min(slider->minValue(), jump - 20),
                         std::max(slider->maxValue(), walkCeiling));
        slider->setValueWithoutNotify(jump);
    }
}

bool VoiceJump::hearsHum() const {
    const AudioVisualizer* analyser = AudioVisualizer::_instance.get();
    return voice_ && analyser && voice_->humming() && analyser->dbValue >= startWalk;
}

void VoiceJump::setEmission(bool on) {
    if (particleMelodie) particleMelodie->setEmitting(on);
}

void VoiceJump::onEarlyFrame() {
    // This frame's keys and touches, before its physics steps read them.
    hands_.update(engine());
    // And this frame's voice, through the processing, before the steps ask it for a hum.
    if (voice_) {
        AudioVisualizer* analyser = AudioVisualizer::_instance.get();
        voice_->listen(analyser ? analyser->object().get<vox::SoundSource>() : nullptr,
                       object().world().time().unscaledDelta);
    }
}

void VoiceJump::onFixedStep() {
    if (isDead) return;
    vox::Body* rb = rb_.get();
    if (!rb) return;
    Control c;
    if (HandControl::enabled(engine())) {
        c = controlFromHands(hands_.walk(), hands_.jump(), isGrounded);
    } else {
        AudioVisualizer* analyser = AudioVisualizer::_instance.get();
        if (!analyser) return;
        float sliderMax = jumpSlider ? jumpSlider->maxValue() : 0.0f;
        c = controlFor(analyser->dbValue, dbValJumpRange, sliderMax, startWalk, isGrounded,
                       walkCeiling);
        // The level says how loud; the detector says whether it is the player's hum.
        if (voice_) c.walk = c.walk && voice_->humming();
    }
    // The push goes on in every step until the ground contact ends; the air limit caps the rise.
    if (c.jump) {
        rb->addForce(object().up() * (jumpForce * float(multiply)));
        jumped_ = true;
    }
    if (c.walk) {
        setEmission(true);
        if (anim_) anim_->setFloat("walk", 0.2f);
        rb->addForce(object().right() * walkForce);
    } else {
        setEmission(false);
        if (anim_) anim_->setFloat("walk", 0);
    }
    vox::Vec2 v = rb->velocity();
    vox::Vec2 held = limitSpeed(v, isGrounded, maxSpeed, maxSpeedJ);
    if (held != v) rb->setVelocity(held);
}

void VoiceJump::onCollisionBegin(const vox::Contact& contact) {
    if (contact.otherTag != "Ground") return;
    // Met from below, a ground piece is a ceiling. Counted as ground, a held voice would keep
    // pushing the character up into its underside, and a raft moving overhead would drag it
    // along by friction for as long as the voice holds, never letting it fall.
    if (contact.normal.y > kCeilingNormal) {
        ceilings_.push_back(contact.other);
        return;
    }
    isGrounded = true;
    if (anim_) anim_->setTrigger("ground");
}

void VoiceJump::onCollisionEnd(const vox::Contact& contact) {
    if (contact.otherTag != "Ground") return;
    if (auto it = std::find(ceilings_.begin(), ceilings_.end(), contact.other);
        it != ceilings_.end()) {
        ceilings_.erase(it);
        return;
    }
    isGrounded = false;
    if (anim_) anim_->setTrigger("jump");
}

void VoiceJump::showDeadEye() {
    if (eye) eye->setSprite(deadEyeSpr);
}

void VoiceJump::dieOnEnemy() {
    // A body already dying (or still being reset) does not die twice: a second death would
    // reload the scene again and ask for a second advert.
    if (isDead) return;
    if (AudioManager* sounds = AudioManager::_instance.get()) sounds->PlayGameOver();
    setEmission(false);
    if (DeathCard* card = DeathCard::_instance.get())
        card->Show(DeathCard::summarise(engine(), DeathCard::Cause::Enemy));
    if (GameManager* run = GameManager::_instance.get()) run->GameOver = true;
    isDead = true;
    showDeadEye();
    if (SimpleCameraShake* shake = SimpleCameraShake::_instance.get()) shake->StartShake();
    startRoutine(DeathPause(), "DeathPause");
}

void VoiceJump::dieInWater() {
    if (AudioManager* sounds = AudioManager::_instance.get()) sounds->PlayWaterSplash();
    setEmission(false);
    // The splash keeps its template's own rotation; only its place is the character's.
    if (!splash.empty())
        if (vox::Object* made = vox::instantiate(object().world(), splash)) {
            made->setPosition(object().position());
            object().world().destroy(made, 2.0f);
        }
    // The reload is asked for once, however many water pieces the body falls through.
    if (!isInvoking("Restart")) invoke("Restart", 2.0f);
    if (isDead) return;
    // Told before the top score is stored and the next play-through wipes the score.
    if (DeathCard* card = DeathCard::_instance.get())
        card->Show(DeathCard::summarise(engine(), DeathCard::Cause::Water));
    if (GameManager* run = GameManager::_instance.get()) run->GameOver = true;
    isDead = true;
    if (collider_) collider_->setTrigger(true);  // falls through everything from here on
    showDeadEye();
    if (SimpleCameraShake* shake = SimpleCameraShake::_instance.get()) shake->StartShake();
    // Stores the top score now: the run is over even though the reload comes later.
    if (GameManager* run = GameManager::_instance.get()) run->Reset();
}

void VoiceJump::onTriggerBegin(const vox::Contact& contact) {
    const std::string& tag = contact.otherTag;
    if (tag == "Enemy") {
        dieOnEnemy();
    } else if (tag == "Water") {
        dieInWater();
    } else if (tag == "Score") {
        if (GameManager* run = GameManager::_instance.get()) run->addScore();
    } else if (tag == "Coin") {
        if (myFx && !clickFx.empty()) myFx->playOnce(clickFx);
    }
}

vox::Routine VoiceJump::ResetPlayerFirstTime() {
    co_await vox::waitSeconds(0.5);
    if (collider_) collider_->setTrigger(false);
    if (vox::Body* rb = rb_.get()) {
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
        rb->setKinematic(true);
        rb->teleport(startPos);
    } else {
        object().setPosition({startPos.x, startPos.y, object().position().z});
    }
    if (eye) eye->setSprite(eyeSprite);
    co_await vox::waitSeconds(0.5);
    if (vox::Body* rb = rb_.get()) rb->setKinematic(false);
    if (GameManager* run = GameManager::_instance.get()) run->Reset();
    co_await vox::waitSeconds(0.5);
    isDead = false;
    co_await vox::nextFrame();
    vox::log::info("VoiceJump -> ResetPlayer");
}

vox::Routine VoiceJump::DeathPause() {
    if (vox::Body* rb = rb_.get()) {
        rb->setKinematic(true);
        rb->setVelocity({0, 0});
    }
    co_await vox::waitSeconds(1.0);
    if (vox::Body* rb = rb_.get()) rb->setKinematic(false);
    if (collider_) collider_->setTrigger(true);
    Restart();
}

void VoiceJump::Restart() {
    if (InterstitialAd* ads = InterstitialAd::S.get()) ads->ShowAd(12);
    vox::Engine& e = engine();
    e.scenes().load(e.scenes().activeName());
    e.time().timeScale = 1;
}

void VoiceJump::LoadMenu() {
    vox::Engine& e = engine();
    e.scenes().load("Menu");
    e.time().timeScale = 1;
}

void VoiceJump::PauseGame() {
    paused_ = true;
    object().world().time().timeScale = 0;
    if (vox::Object* pause = PauseMenu.get()) pause->setActive(true);
}

void VoiceJump::ResumeGame() {
    paused_ = false;
    object().world().time().timeScale = 1;
    if (vox::Object* pause = PauseMenu.get()) pause->setActive(false);
}

vox::Object* VoiceJump::backTarget() {
    if (paused_ && PauseMenu.get()) return PauseMenu.get();
    return &object();
}

void VoiceJump::back() {
    if (paused_)
        ResumeGame();
    else
        PauseGame();
}

void VoiceJump::onDestroy() {
    // Leaving the scene from the pause panel another way (the back key) must not leave the next
    // scene frozen: the pause ends with the scene that made it.
    if (paused_) object().world().time().timeScale = 1;
}

void VoiceJump::RestartGame() {
    stopRoutine("ResetPlayerFirstTime");
    startRoutine(ResetPlayerFirstTime(), "ResetPlayerFirstTime");
}

void VoiceJump::JumpSliderValueChanged() {
    if (jumpSlider) dbValJumpRange = jumpSlider->value();
}

}  // namespace game
