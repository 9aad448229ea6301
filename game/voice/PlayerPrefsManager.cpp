// The microphone settings gateway over the progress store.
#include "game/voice/PlayerPrefsManager.h"

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"

namespace game {

void PlayerPrefsManager::SetMicrophone(int mic) {
    vox::progressStore().writeInt(MICROPHONE_KEY, mic);
}

int PlayerPrefsManager::GetMicrophone() {
    return vox::progressStore().readInt(MICROPHONE_KEY, 0);
}

void PlayerPrefsManager::SetSensitivity(float sensitivity) {
    // Written as "inside the range" so that a NaN is refused too.
    if (sensitivity >= 1.0f && sensitivity <= 500.0f) {
        vox::progressStore().writeFloat(SENSITIVITY_KEY, sensitivity);
    } else {
        vox::log::error("Sensitivity out of range");
    }
}

float PlayerPrefsManager::GetSensitivity() {
    return vox::progressStore().readFloat(SENSITIVITY_KEY, 0.0f);
}

void PlayerPrefsManager::SetThreshold(float threshold) {
    if (threshold >= 0.0f && threshold <= 1.0f) {
        vox::progressStore().writeFloat(THRESHOLD_KEY, threshold);
    } else {
        vox::log::error("Threshold out of range");
    }
}

float PlayerPrefsManager::GetThreshold() {
    return vox::progressStore().readFloat(THRESHOLD_KEY, 0.0f);
}

}  // namespace game
