// The voice calibration screen (the "Calibration" scene). Three steps — the room for 2 s, a
// comfortable hum, a shout — measured by the scene's voice analyser, with a live meter and a
// scrolling graph that mark the room, the hum, the shout and the walk and jump thresholds they
// give. "Начать" starts (and later "Заново" starts again), "Сохранить" stores the result and the
// microphone it was measured with, "Назад" or the back key leave without storing. Either way
// the screen goes back to where it was opened from.
//
// The steps hear the analyser's level and, through the voice processing, the hum detector's
// score, so a hum only a few decibels over a room of talk or music is still told from it. A
// room too loud for any setting says so, and offers playing without a voice (`handsButton`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/voice/CalibrationMeter.h"
#include "game/voice/CalibrationSession.h"
#include "game/voice/LevelGraph.h"
#include "game/voice/LevelMark.h"
#include "game/voice/MicInput.h"
#include "game/voice/VoiceProcessing.h"

namespace game {

class VoiceCalibrator : public vox::Behaviour {
  public:
    vox::Ref<vox::Text> instruction;
    vox::Ref<vox::Text> detail;
    vox::Ref<vox::Text> startLabel;  // the start button's caption: "Начать", then "Заново"
    vox::ObjectHandle acceptButton;  // shown once there is a result to keep
    vox::ObjectHandle handsButton;   // optional: shown when the room is too loud for the voice
    vox::Ref<vox::Image> progress;   // fills as the current step gets what it wants
    vox::Ref<vox::Image> noiseCard, humCard, shoutCard;
    vox::Ref<vox::Text> noiseValue, humValue, shoutValue;
    vox::Ref<CalibrationMeter> meter;
    vox::Ref<LevelGraph> graph;
    vox::Ref<MicInput> mic;  // optional: found in the scene when not set

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    void BeginCalibration();
    void AcceptCalibration();
    void LeaveCalibration();

    const CalibrationSession& session() const { return session_; }
    // Whether the detector hears a hum right now.
    bool hearsHum() const { return voice_ && voice_->humming(); }
    // "−45 дБ" for a level, "—" for none.
    static std::string formatLevel(std::optional<float> db);
    // The marks of the levels measured so far and, with a result, its thresholds.
    static std::vector<LevelMark> marksOf(const CalibrationSession& s,
                                          const std::optional<VoiceCalibration>& shown);

  private:
    void showTexts();
    void showCards();
    void showMicInUse();
    MicInput* findMic();

    CalibrationSession session_;
    std::unique_ptr<VoiceProcessing> voice_;
    std::optional<VoiceCalibration> stored_;  // the calibration kept before this visit
    std::string micAtStart_;                  // the microphone the session is measuring
    bool micShown_ = false;
    bool leaving_ = false;
};

}  // namespace game
