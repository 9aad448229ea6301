// The death shake.
#include "game/modes/jump/SimpleCameraShake.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

// Shakes the camera by adding a small random step to its present position in each unpaused frame,
// with damper() fading the steps out near the end. The steps add up and the start position is not
// restored here.
void SimpleCameraShake::visitFields(vox::FieldVisitor& v) {
    v.field("shakeDuration", shakeDuration, vox::FieldRange{0, 60});
    v.field("shakeMagnitude", shakeMagnitude, vox::FieldRange{0, 100});
}

void SimpleCameraShake::onCreate() {
    vox::takeInstance(_instance, this);
}

void SimpleCameraShake::onStart() {
    shakeCam = object().handle();
}

float SimpleCameraShake::damper(float progress) {
    // Progress 0.75 still gives 1; 0.9 gives 1 - 0.6 = 0.4.
    return 1.0f - std::clamp(4.0f * progress - 3.0f, 0.0f, 1.0f);
}

void SimpleCameraShake::StartShake() {
    stopAllRoutines();
    startRoutine(Shake(), "Shake");
}

vox::Routine SimpleCameraShake::Shake() {
    float elapsed = 0;
    // A duration of zero skips the loop, so the division below never meets it.
    while (elapsed < shakeDuration) {
        float dt = object().world().time().deltaTime();
        // While paused the shake holds where it is instead of wandering off frame by frame.
        if (dt > 0) {
            elapsed += dt;
            float d = shakeMagnitude * damper(elapsed / shakeDuration);
            float r1 = vox::random().value(), r2 = vox::random().value();
            if (vox::Object* cam = shakeCam.get())
                cam->setPosition(cam->position() +
                                 vox::Vec3{(2 * r1 - 1) * d, (2 * r2 - 1) * d * d, 0});
        }
        co_await vox::nextFrame();
    }
}

}  // namespace game
