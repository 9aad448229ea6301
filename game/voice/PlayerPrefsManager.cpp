// The microphone settings gateway over the progress store.
#include "game/voice/PlayerPrefsManager.h"

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"

namespace game {

// The number is a position in a microphone list (AcceptCalibration stores an index into
// MicInput::options). It is written unchecked, so bounding it is left to the reader.
void PlayerPrefsManager::SetMicrophone(vox::Engine& engine, int mic) {
    vox::progressStore(engine).writeInt(MICROPHONE_KEY, mic);
}

int PlayerPrefsManager::GetMicrophone(vox::Engine& engine) {
    return vox::progressStore(engine).readInt(MICROPHONE_KEY, 0);
}

void PlayerPrefsManager::SetSensitivity(vox::Engine& engine, float sensitivity) {
    // Written as "inside the range" so that a NaN is refused too.
    if (sensitivity >= 1.0f && sensitivity <= 500.0f) {
        vox::progressStore(engine).writeFloat(SENSITIVITY_KEY, sensitivity);
    } else {
        vox::log::error("Sensitivity out of range");
    }
}

// The fallback 0 lies outside the setter's 1 to 500, so a caller can tell "never set" from a value
// SetSensitivity stored.
float PlayerPrefsManager::GetSensitivity(vox::Engine& engine) {
    return vox::progressStore(engine).readFloat(SENSITIVITY_KEY, 0.0f);
}

void PlayerPrefsManager::SetThreshold(vox::Engine& engine, float threshold) {
    if (threshold >= 0.0f && threshold <= 1.0f) {
        vox::progressStore(engine).writeFloat(THRESHOLD_KEY, threshold);
    } else {
        vox::log::error("Threshold out of range");
    }
}

// Here the fallback 0 is itself a legal threshold, so an unset one and a stored 0 read the same.
float PlayerPrefsManager::GetThreshold(vox::Engine& engine) {
    return vox::progressStore(engine).readFloat(THRESHOLD_KEY, 0.0f);
}

}  // namespace game
