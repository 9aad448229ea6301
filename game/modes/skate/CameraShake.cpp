// The camera shake: a jitter of place and turn that fades by a fixed amount every frame.
#include "game/modes/skate/CameraShake.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace game {

namespace {
// A point inside the unit sphere, uniformly.
vox::Vec3 insideUnitSphere() {
    for (;;) {
        vox::Vec3 p{vox::random().range(-1.0f, 1.0f), vox::random().range(-1.0f, 1.0f),
                    vox::random().range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}
}  // namespace

CameraShake::Quat CameraShake::Quat::aboutZ(float degrees) {
    float half = degrees * vox::kDegToRad / 2;
    return {0, 0, std::sin(half), std::cos(half)};
}

float CameraShake::Quat::zDegrees() const {
    // The twist about z: x and y tilt out of the picture plane, which a 2D view cannot show.
    if (z == 0 && w == 0) return 0;
    return 2 * std::atan2(z, w) * vox::kRadToDeg;
}

void CameraShake::onStart() {
    transformAtOrigin = object().handle();
}

vox::Object& CameraShake::target() const {
    vox::Object* t = transformAtOrigin.get();
    return t ? *t : object();
}

void CameraShake::Shake() {
    if (!shaking) {
        originPosition = target().localPosition();
        originRotation = Quat::aboutZ(target().localRotation());
    }
    shaking = true;
    shake_decay = shake_decay_start;
    shake_intensity = shake_intensity_start;
}

void CameraShake::onFrame() {
    if (!shaking) return;
    vox::Object& t = target();
    if (shake_intensity > 0) {
        t.setLocalPosition(originPosition + insideUnitSphere() * shake_intensity);
        auto jitter = [this] {
            return 0.2f * vox::random().range(-shake_intensity, shake_intensity);
        };
        Quat q = originRotation;
        q.x += jitter();
        q.y += jitter();
        q.z += jitter();
        q.w += jitter();
        t.setLocalRotation(q.zDegrees());
        shake_intensity -= shake_decay;
    } else {
        shaking = false;
        t.setLocalPosition(originPosition);
        t.setLocalRotation(originRotation.zDegrees());
    }
}

}  // namespace game
