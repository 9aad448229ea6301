// The character of the voice runner ("GameScene"), steered by the voice alone. It records the
// default microphone itself and measures its own loudness: the mean magnitude of the newest 256
// samples, times `sensitivity`, taken in the frame's early phase on the samples that frame
// brought. Above the walking threshold it runs right at 5 units a second; above the jumping
// threshold, standing still vertically, it leaps up at loudness / 3. Score
// triggers count points, the best score is kept under "HighScore" and submitted to the
// leaderboard, and a fall below −7 ends the run: the fall sound, the result panel, an
// interstitial request and a reload of the scene. The back key pauses a run and resumes a
// paused one.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Body.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/modes/runner/RunnerVoiceCurve.h"
#include "game/shell/BackStep.h"
#include "game/voice/HandControl.h"
#include "game/voice/HumHearing.h"
#include "game/voice/VoiceProcessing.h"
#include "game/voice/VoiceSignal.h"

namespace vox {
class SoundClip;
}  // namespace vox

namespace vox {
class Engine;
}

namespace game {

class SoundSC : public vox::Behaviour, public VoiceSignal, public BackStep, public HumHearing {
  public:
    // The loop the microphone records into, its rate, and how often it is started afresh.
    static constexpr int kClipSeconds = 300;
    static constexpr int kSampleRate = 44100;
    static constexpr double kRestartSeconds = 300;
    // How long a started microphone may take to deliver its first sample before the runner says
    // so and hears silence (real time, so a pause does not stretch it).
    static constexpr double kFirstSampleWait = 2.0;
    // The newest samples the loudness is measured over.
    static constexpr int kAveragedSamples = 256;
    static constexpr float kRunSpeed = 5;
    static constexpr float kFallHeight = -7;
    static constexpr int kAdInterval = 7;
    static constexpr const char* kHighScoreKey = "HighScore";
    static constexpr const char* kLeaderboardSetting = "GP_LEADERBOARD_ID";

    // The two thresholds a slider value gives: running above `walk`, jumping from `jump` on.
    struct Thresholds {
        float walk, jump;
    };
    // The slider value the runner works with: the slider's own, held to 0.01 … 1.
    static float clampSlider(float value);
    // W = 3 / v and J = 10 / v for the (clamped) slider value v.
    static Thresholds thresholdsFor(float slider);
    // The runner's new velocity for loudness L and its vertical velocity vy: a run between the
    // thresholds, a jump at L / 3 from a vertical standstill, a stop at W or below.
    static vox::Vec2 velocityFor(float loudness, Thresholds t, float vy);
    // Σ |s| · 1/256 over the newest 256 samples.
    static float averagedAmplitude(const std::array<float, kAveragedSamples>& newest);

    explicit SoundSC(vox::Engine& engine);

    float sensitivity = 100;
    float loudness = 0;
    vox::Ref<vox::SoundSource> audioSource;  // plays the microphone clip; its output is measured
    vox::ObjectHandle pausePanel;
    vox::ObjectHandle gameOverPanel;  // while shown, the mode stands still
    int highScore = 0;                // mirrored from the progress store every frame
    vox::Ref<vox::Text> currentScoreText;
    vox::Ref<vox::Text> highScoreText;
    std::string GP_LEADERBOARD_ID;                 // the settings give the default
    vox::Ref<vox::SoundSource> buttonAudioSource;  // its own clip is the button click
    std::string gameOverSound;                     // played once on the fall

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onEarlyFrame() override;
    void onFrame() override;
    void onTriggerBegin(const vox::Contact& contact) override;
    void onDestroy() override;

    vox::Object* backTarget() override;
    void back() override;

    void PausePressed();
    void Resume();
    void Home();
    void Retry();
    // The completion of a score submission.
    void HighScoreCheck(bool success);
    // The mean magnitude of the newest 256 samples audioSource played.
    float GetAveragedVolume();
    void UpdateGameOverUI();
    // After 0.3 s: "GameScene" for index 1, "Menu" for index 0; any other index loads nothing.
    vox::Routine StartAfterDelay(int index);

    // VoiceSignal: the no-signal notice watches the runner's own microphone.
    bool listening() const override { return listening_; }
    bool hearsSilence() const override { return silent_; }

    int currentScore() const { return currentScore_; }
    bool fallen() const { return !checkOnce_; }
    // The thresholds of the slider as it stands now (the level meter marks them).
    Thresholds thresholds() const;
    // HumHearing: with a detector calibration, a run needs the player's hum (or talk); a voice
    // between the thresholds that is neither stands still.
    bool listensForHum() const override { return voice_ != nullptr; }
    bool hearsHum() const override {
        return voice_ && voice_->humming() && loudness > thresholds().walk;
    }
    // The loudness the hum detector leaves: under the jump threshold, only a hum runs.
    static float gatedLoudness(float loudness, Thresholds t, bool humming);
    // Whether a voice calibration shapes the loudness (see RunnerVoiceCurve).
    bool calibrated() const { return curve_.has_value(); }
    // The loudness the hands give in place of the voice: between the thresholds for a held walk
    // key or finger, 1.5 J (a calibrated shout's) for a jump key or a second finger.
    static float handLoudness(bool walk, bool jump, Thresholds t);

  private:
    // Starts the default microphone (with a calibration: the one it was made with) into a fresh
    // clip that audioSource follows.
    void startMicrophone();
    // The bounded wait for the first sample of a fresh recording.
    void watchMicrophone();
    // One voice reading from the newest samples: this frame's averaged amplitude.
    void measure();
    void drive();
    void checkFall();
    void raiseHighScore();
    void showScores();

    double timeSinceRestart_ = 0;
    float averaged_ = 0;  // this frame's averaged amplitude
    vox::Ref<vox::Body> rb_;
    vox::Ref<vox::Animator> animator_;
    bool checkOnce_ = true;
    int currentScore_ = 0;
    vox::Ref<vox::Text> ingameScoreText_;
    vox::Ref<vox::Slider> sensitivitySlider_;

    std::shared_ptr<vox::SoundClip> clip_;
    double waitedForSample_ = 0;
    bool awaitingSample_ = false;
    bool listening_ = false;
    bool silent_ = true;
    bool paused_ = false;
    std::array<float, kAveragedSamples> newest_{};
    std::optional<RunnerVoiceCurve> curve_;
    std::unique_ptr<VoiceProcessing> voice_;  // with a detector calibration only
    std::string device_;                      // the microphone recorded ("" for the default)
    HandControl hands_;
};

}  // namespace game
