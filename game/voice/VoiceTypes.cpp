// The voice input behaviours and their operations, under the game's own names.
#include "game/voice/VoiceTypes.h"

#include "engine/core/Operations.h"
#include "game/voice/AudioVisualizer.h"
#include "game/voice/LevelReadout.h"
#include "game/voice/MicInput.h"
#include "game/voice/NoSignalNotice.h"
#include "game/voice/PlayerPrefsManager.h"

namespace game {

void registerVoiceTypes() {
    auto& r = vox::TypeRegistry::instance();
    r.add<AudioVisualizer>("AudioVisualizer").op("AnalyzeSound", &AudioVisualizer::AnalyzeSound);
    r.add<MicInput>("MicInput")
        .op("UpdateMicrophone", &MicInput::UpdateMicrophone)
        .op("micDropdownValueChangedHandler", &MicInput::micDropdownValueChangedHandler)
        .op("thresholdValueChangedHandler", &MicInput::thresholdValueChangedHandler);
    r.add<PlayerPrefsManager>("PlayerPrefsManager")
        .op("SetMicrophone", &PlayerPrefsManager::setMicrophoneOp)
        .op("SetSensitivity", &PlayerPrefsManager::setSensitivityOp)
        .op("SetThreshold", &PlayerPrefsManager::setThresholdOp);
    r.add<LevelReadout>("LevelReadout");
    r.add<NoSignalNotice>("NoSignalNotice");
}

}  // namespace game
