// The voice input behaviours and their operations, under the game's own names.
#include "game/voice/VoiceTypes.h"

#include "engine/core/Operations.h"
#include "game/voice/AudioVisualizer.h"
#include "game/voice/CalibrationEntry.h"
#include "game/voice/CalibrationMeter.h"
#include "game/voice/CalibrationOffer.h"
#include "game/voice/HandControlSwitch.h"
#include "game/voice/HumMark.h"
#include "game/voice/LevelGraph.h"
#include "game/voice/LevelReadout.h"
#include "game/voice/MicInput.h"
#include "game/voice/NoSignalNotice.h"
#include "game/voice/PlayerPrefsManager.h"
#include "game/voice/SliderDbText.h"
#include "game/voice/ThresholdMarks.h"
#include "game/voice/VoiceCalibrator.h"

namespace game {

// Adds each voice behaviour to the one shared type registry under a string name, and attaches as
// ops the methods that can be called by name. The strings are separate from the C++ names:
// renaming a class or method here changes nothing for whoever uses the string, while changing a
// string breaks every use of it. A behaviour missing from this list cannot be found by name in the
// registry, so a new one needs its include above and its line here.
void registerVoiceTypes() {
    auto& r = vox::TypeRegistry::instance();
    r.add<AudioVisualizer>("AudioVisualizer").op("AnalyzeSound", &AudioVisualizer::AnalyzeSound);
    r.add<MicInput>("MicInput")
        .op("UpdateMicrophone", &MicInput::UpdateMicrophone)
        .op("micDropdownValueChangedHandler", &MicInput::micDropdownValueChangedHandler)
        .op("thresholdValueChangedHandler", &MicInput::thresholdValueChangedHandler);
    // The op names differ from the methods behind them: "SetMicrophone" runs setMicrophoneOp, and
    // the other two follow the same pattern.
    r.add<PlayerPrefsManager>("PlayerPrefsManager")
        .op("SetMicrophone", &PlayerPrefsManager::setMicrophoneOp)
        .op("SetSensitivity", &PlayerPrefsManager::setSensitivityOp)
        .op("SetThreshold", &PlayerPrefsManager::setThresholdOp);
    // These three are registered without ops, so they are known by name but offer no method to
    // call that way.
    r.add<HumMark>("HumMark");
    r.add<LevelReadout>("LevelReadout");
    r.add<NoSignalNotice>("NoSignalNotice");
    // Calibration, the meter's marks and hand control.
    r.add<VoiceCalibrator>("VoiceCalibrator")
        .op("BeginCalibration", &VoiceCalibrator::BeginCalibration)
        .op("AcceptCalibration", &VoiceCalibrator::AcceptCalibration)
        .op("LeaveCalibration", &VoiceCalibrator::LeaveCalibration);
    r.add<CalibrationMeter>("CalibrationMeter");
    r.add<LevelGraph>("LevelGraph");
    r.add<CalibrationEntry>("CalibrationEntry")
        .op("OpenCalibration", &CalibrationEntry::OpenCalibration);
    // Both answers to the offer are ops of their own, so each can be bound separately.
    r.add<CalibrationOffer>("CalibrationOffer")
        .op("AcceptOffer", &CalibrationOffer::AcceptOffer)
        .op("DeclineOffer", &CalibrationOffer::DeclineOffer);
    r.add<ThresholdMarks>("ThresholdMarks");
    r.add<SliderDbText>("SliderDbText");
    r.add<HandControlSwitch>("HandControlSwitch")
        .op("ToggleHandControl", &HandControlSwitch::ToggleHandControl)
        .op("UseVoice", &HandControlSwitch::UseVoice)
        .op("UseHands", &HandControlSwitch::UseHands);
}

}  // namespace game
