// The skate mode's camera shake. Every Shake restarts it at full strength; left alone it fades
// out in 15 frames and puts the camera back where it was. The skater calls it every frame once
// the run has ended, so the camera shakes at full strength until the scene starts again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class CameraShake : public vox::Behaviour {
  public:
    // A rotation as a quaternion (the camera turns about z only, so x and y start at 0).
    struct Quat {
        float x = 0, y = 0, z = 0, w = 1;
        static Quat aboutZ(float degrees);
        // The turn about z this quaternion stands for, in degrees, once normalised.
        float zDegrees() const;
    };

    void onStart() override;
    void onFrame() override;

    void Shake();

    bool isShaking() const { return shaking; }
    float intensity() const { return shake_intensity; }

  private:
    vox::Object& target() const;

    float shake_decay_start = 0.002f;
    float shake_intensity_start = 0.03f;
    float shake_decay = 0;
    float shake_intensity = 0;
    vox::Vec3 originPosition;
    Quat originRotation;
    bool shaking = false;
    vox::ObjectHandle transformAtOrigin;
};

}  // namespace game
