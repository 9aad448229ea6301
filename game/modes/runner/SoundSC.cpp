// The voice runner: its microphone, its loudness, the run and jump, scoring and the fall.
#include "game/modes/runner/SoundSC.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/Microphones.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Contact.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/PlatformServices.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/InterstitialAd.h"
#include "game/shell/StoredCounter.h"
#include "game/voice/PlayerPrefsManager.h"
#include "game/voice/VoiceCalibration.h"

namespace game {

namespace {

constexpr const char* kDelayRoutine = "StartAfterDelay";
constexpr float kSliderMin = 0.01f;
constexpr float kSliderMax = 1.0f;

vox::Microphones* microphones(const vox::Engine& engine) {
    vox::AudioModule* audio = engine.module<vox::AudioModule>();
    return audio ? &audio->microphones() : nullptr;
}

void logSubmission(bool success) {
    if (success)
        vox::log::info("score submission successful");
    else
        vox::log::warning("score submission failed");
}

bool shown(const vox::ObjectHandle& panel) {
    vox::Object* o = panel.get();
    return o && o->activeSelf();
}

}  // namespace

float SoundSC::clampSlider(float value) {
    // A slider value that is not a number reads as the most sensitive setting, like a missing one.
    if (!(value == value)) return kSliderMax;
    return std::clamp(value, kSliderMin, kSliderMax);
}

SoundSC::Thresholds SoundSC::thresholdsFor(float slider) {
    const float v = clampSlider(slider);
    return {(1 / v) * 3, (1 / v) * 10};
}

vox::Vec2 SoundSC::velocityFor(float loudness, Thresholds t, float vy) {
    const float l = loudness;
    if (t.walk < l && l < t.jump) return {kRunSpeed, vy};
    // A jump only from a vertical standstill: standing on the ground, never renewed in the air.
    if (l >= t.jump && vy == 0) return {kRunSpeed, l / 3};
    if (l > t.walk) return {kRunSpeed, vy};
    return {0, vy};
}

float SoundSC::handLoudness(bool walk, bool jump, Thresholds t) {
    if (jump) return t.jump * RunnerVoiceCurve::kShoutOverJump;
    // Halfway between the thresholds on the decibel scale: well clear of both.
    if (walk) return std::sqrt(t.walk * t.jump);
    return 0;
}

float SoundSC::averagedAmplitude(const std::array<float, kAveragedSamples>& newest) {
    float sum = 0;
    for (float s : newest) sum += std::abs(s);
    return sum * (1.0f / float(kAveragedSamples));
}

SoundSC::SoundSC(vox::Engine& engine) {
    if (vox::PlatformServices* s = engine.module<vox::PlatformServices>())
        GP_LEADERBOARD_ID = s->socialConfig().idOf(kLeaderboardSetting);
}

void SoundSC::visitFields(vox::FieldVisitor& v) {
    v.field("sensitivity", sensitivity, vox::FieldRange{0, 1e6});
    v.field("loudness", loudness);
    v.field("audioSource", audioSource);
    v.field("pausePanel", pausePanel);
    v.field("gameOverPanel", gameOverPanel);
    v.field("highScore", highScore);
    v.field("currentScoreText", currentScoreText);
    v.field("highScoreText", highScoreText);
    v.field("GP_LEADERBOARD_ID", GP_LEADERBOARD_ID);
    v.field("buttonAudioSource", buttonAudioSource);
    v.field("gameOverSound", gameOverSound);
}

void SoundSC::onStart() {
    vox::World& w = object().world();
    if (vox::Object* o = w.find("SensitivitySlider")) sensitivitySlider_ = o->get<vox::Slider>();
    if (!sensitivitySlider_)
        vox::log::warning(
            "SoundSC: no slider named SensitivitySlider; running at the most "
            "sensitive setting");
    if (vox::Object* o = w.find("InGameScoreText")) ingameScoreText_ = o->get<vox::Text>();
    rb_ = object().get<vox::Body>();
    animator_ = object().getInChildren<vox::Animator>();
    if (!audioSource) audioSource = object().get<vox::SoundSource>();
    if (vox::Text* t = ingameScoreText_.get()) t->setText("0");
    if (std::optional<VoiceCalibration> cal = VoiceCalibration::load(engine())) {
        // Laid out for the slider where the scene starts it; the player may move it from there.
        vox::Slider* s = sensitivitySlider_.get();
        curve_.emplace(*cal, clampSlider(s ? s->value() : kSliderMax));
        if (cal->tonal()) {
            voice_ = std::make_unique<VoiceProcessing>(vox::AudioModule::outputRate(engine()));
            voice_->setToneThreshold(cal->toneThreshold());
            voice_->setTalkFromDb(cal->talkFromDb());
        }
        // The levels were measured on one microphone; the runner listens to that one.
        vox::Microphones* mics = microphones(engine());
        const int index = PlayerPrefsManager::GetMicrophone(engine());
        if (mics) {
            const std::vector<std::string> names = mics->deviceNames();
            if (index >= 0 && index < int(names.size())) device_ = names[size_t(index)];
        }
    }
    startMicrophone();
}

void SoundSC::startMicrophone() {
    timeSinceRestart_ = object().world().time().time;
    listening_ = true;
    vox::Microphones* mics = microphones(engine());
    if (!mics) return;
    // The default microphone, whatever the player picked in the voice jump: this mode listens
    // to the device's own — unless a calibration was made with another.
    clip_ = mics->startRecording(device_, true, kClipSeconds, kSampleRate);
    if (vox::SoundSource* source = audioSource.get()) {
        source->setClip(clip_);
        source->setLoop(true);
        // A microphone clip is heard from the record head on, so following it at once is the
        // same as following it from its first sample. On a restart this keeps the last sound
        // measured until the fresh recording delivers, instead of a stop in mid-run.
        source->play();
    }
    waitedForSample_ = 0;
    awaitingSample_ = true;
    if (!mics->isRecording(device_))
        vox::log::warning("SoundSC: no microphone records; the runner hears silence");
}

void SoundSC::watchMicrophone() {
    if (!awaitingSample_ || !clip_) return;
    vox::SoundSource* source = audioSource.get();
    if (clip_->live() && clip_->live()->written > 0) {
        awaitingSample_ = false;
        // A microphone that was given up on and speaks after all is listened to from now on.
        if (source && !source->playing()) source->play();
        vox::log::info("SoundSC: recording started");
        return;
    }
    const double before = waitedForSample_;
    waitedForSample_ += object().world().time().unscaledDelta;
    if (before < kFirstSampleWait && waitedForSample_ >= kFirstSampleWait) {
        // Whatever the source still showed from before must not keep the runner going.
        vox::log::warning(
            "SoundSC: no sound from the microphone within 2 s; the runner hears "
            "silence");
        if (source) source->stop();
    }
}

float SoundSC::GetAveragedVolume() {
    if (vox::SoundSource* source = audioSource.get()) {
        source->outputSamples(newest_, 0);
    } else {
        newest_.fill(0);
    }
    return averagedAmplitude(newest_);
}

void SoundSC::measure() {
    averaged_ = GetAveragedVolume();
    silent_ = averaged_ == 0;
    if (voice_) voice_->listen(audioSource.get(), object().world().time().unscaledDelta);
}

float SoundSC::gatedLoudness(float loudness, Thresholds t, bool humming) {
    // A run needs more than W; a jump from J on is a shout and needs no hum.
    if (humming || loudness >= t.jump) return loudness;
    return std::min(loudness, t.walk);
}

SoundSC::Thresholds SoundSC::thresholds() const {
    vox::Slider* s = sensitivitySlider_.get();
    return thresholdsFor(s ? s->value() : kSliderMax);
}

void SoundSC::onEarlyFrame() {
    // Before any physics step, on the samples this very frame brought: the run and the jump act
    // on the voice of now, not of a frame ago.
    watchMicrophone();
    measure();
    hands_.update(engine());
    if (shown(pausePanel) || shown(gameOverPanel)) return;
    if (HandControl::enabled(engine()))
        loudness = handLoudness(hands_.walk(), hands_.jump(), thresholds());
    else
        loudness = curve_ ? curve_->loudness(averaged_) : averaged_ * sensitivity;
    if (voice_ && !HandControl::enabled(engine()))
        loudness = gatedLoudness(loudness, thresholds(), voice_->humming());
}

void SoundSC::onFrame() {
    if (shown(pausePanel) || shown(gameOverPanel)) return;

    if (object().world().time().time - timeSinceRestart_ > kRestartSeconds) startMicrophone();
    highScore = vox::progressStore(engine()).readInt(kHighScoreKey, 0);
    UpdateGameOverUI();
    if (vox::Slider* s = sensitivitySlider_.get()) {
        const float held = clampSlider(s->value());
        if (held != s->value()) s->setValue(held);
    }
    drive();
    checkFall();
}

void SoundSC::drive() {
    vox::Body* rb = rb_.get();
    if (!rb) return;
    const vox::Vec2 was = rb->velocity();
    const vox::Vec2 now = velocityFor(loudness, thresholds(), was.y);
    rb->setVelocity(now);
    if (vox::Animator* a = animator_.get()) {
        a->setBool("run", now.x != 0);
        if (now.y != was.y) a->setTrigger("jump");
    }
}

void SoundSC::checkFall() {
    if (!(object().localPosition().y < kFallHeight) || !checkOnce_) return;
    checkOnce_ = false;
    if (vox::SoundSource* s = buttonAudioSource.get()) s->playOnce(gameOverSound);
    invoke("Retry", 2.0f);
    if (InterstitialAd* ads = InterstitialAd::S.get()) ads->ShowAd(kAdInterval);
    // The result panel tells the player how the run went until the reload.
    if (vox::Object* panel = gameOverPanel.get()) panel->setActive(true);
}

void SoundSC::onTriggerBegin(const vox::Contact& contact) {
    if (contact.otherTag == "Score") {
        vox::log::info("score");
        currentScore_ = StoredCounter::saturatingAdd(currentScore_, 1);
        if (vox::Text* t = ingameScoreText_.get()) t->setText(std::to_string(currentScore_));
    }
    if (currentScore_ > highScore) raiseHighScore();
}

void SoundSC::UpdateGameOverUI() {
    if (currentScore_ > highScore) raiseHighScore();
    showScores();
}

void SoundSC::raiseHighScore() {
    highScore = currentScore_;
    vox::progressStore(engine()).writeInt(kHighScoreKey, highScore);
    vox::PlatformServices* services = engine().module<vox::PlatformServices>();
    if (!services) {
        vox::log::warning("SoundSC: no social service in this build");
        HighScoreCheck(false);
    } else {
        // The answer comes in a later frame, perhaps after the scene has reloaded.
        vox::Ref<SoundSC> self(this);
        services->social().reportScore(highScore, GP_LEADERBOARD_ID, [self](bool ok) {
            if (SoundSC* runner = self.get())
                runner->HighScoreCheck(ok);
            else
                logSubmission(ok);
        });
    }
    showScores();
}

void SoundSC::showScores() {
    if (vox::Text* t = currentScoreText.get()) t->setText(std::to_string(currentScore_));
    if (vox::Text* t = highScoreText.get()) t->setText(std::to_string(highScore));
}

void SoundSC::HighScoreCheck(bool success) {
    logSubmission(success);
}

vox::Object* SoundSC::backTarget() {
    if (shown(pausePanel)) return pausePanel.get();
    if (shown(gameOverPanel) || !checkOnce_) return nullptr;  // the run is over: back leaves
    return &object();
}

void SoundSC::back() {
    if (shown(pausePanel))
        Resume();
    else
        PausePressed();
}

void SoundSC::PausePressed() {
    if (shown(pausePanel) || shown(gameOverPanel)) return;
    paused_ = true;
    object().world().time().timeScale = 0;
    if (vox::Object* panel = pausePanel.get()) panel->setActive(true);
}

void SoundSC::Resume() {
    paused_ = false;
    object().world().time().timeScale = 1;
    if (vox::Object* panel = pausePanel.get()) panel->setActive(false);
}

void SoundSC::Home() {
    // The reload a fall asked for must not take the player back into the run instead.
    cancelInvoke("Retry");
    paused_ = false;
    object().world().time().timeScale = 1;
    stopRoutine(kDelayRoutine);
    startRoutine(StartAfterDelay(0), kDelayRoutine);
}

void SoundSC::Retry() {
    if (vox::SoundSource* s = buttonAudioSource.get()) s->play();
    paused_ = false;
    object().world().time().timeScale = 1;
    stopRoutine(kDelayRoutine);
    startRoutine(StartAfterDelay(1), kDelayRoutine);
}

vox::Routine SoundSC::StartAfterDelay(int index) {
    co_await vox::waitSeconds(0.3);
    if (index == 1) {
        engine().scenes().load("GameScene");
    } else if (index == 0) {
        engine().scenes().load("Menu");
    }
}

void SoundSC::onDestroy() {
    // Leaving a paused run another way (the back key) must not leave the next scene frozen.
    if (paused_) object().world().time().timeScale = 1;
}

}  // namespace game
