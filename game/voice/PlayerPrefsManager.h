// The three microphone settings of the progress store behind one small gateway: which
// microphone, how sensitive, and the minimum threshold. The setters refuse values outside their
// ranges, so a slider with a wrong range cannot store nonsense. The gateway is static; it is also
// a component only so that a widget event in a scene can call its setters by name.
#pragma once

#include "engine/core/Component.h"

namespace vox {
class Engine;
}

namespace game {

class PlayerPrefsManager : public vox::Component {
  public:
    static constexpr const char* MICROPHONE_KEY = "microphone";
    static constexpr const char* SENSITIVITY_KEY = "sensitivity";
    static constexpr const char* THRESHOLD_KEY = "threshold";

    static void SetMicrophone(vox::Engine& engine, int mic);
    static int GetMicrophone(vox::Engine& engine);
    // Stored only from 1 to 500; anything else logs "Sensitivity out of range".
    static void SetSensitivity(vox::Engine& engine, float sensitivity);
    static float GetSensitivity(vox::Engine& engine);
    // Stored only from 0 to 1; anything else logs "Threshold out of range".
    static void SetThreshold(vox::Engine& engine, float threshold);
    static float GetThreshold(vox::Engine& engine);

    // The same setters as operations of a scene object (registered as "SetMicrophone" …).
    void setMicrophoneOp(int mic) { SetMicrophone(engine(), mic); }
    void setSensitivityOp(float sensitivity) { SetSensitivity(engine(), sensitivity); }
    void setThresholdOp(float threshold) { SetThreshold(engine(), threshold); }
};

}  // namespace game
