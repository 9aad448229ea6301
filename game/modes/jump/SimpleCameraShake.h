// A short sideways shake of the camera, started when the character dies. A new shake restarts
// the old one at full strength; the camera follow takes the drift back afterwards.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace game {

class SimpleCameraShake : public vox::Behaviour {
  public:
    inline static vox::Ref<SimpleCameraShake> _instance;

    float shakeDuration = 0.5f;
    float shakeMagnitude = 0.1f;
    // The camera's own object, looked up before the first frame.
    vox::ObjectHandle shakeCam;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    void StartShake();
    vox::Routine Shake();

    // Strength left at `progress` (elapsed over duration): full for three quarters, then a
    // straight fade to nothing.
    static float damper(float progress);
};

}  // namespace game
