// The voice runner's camera: in every physics step it glides sideways towards the followed
// object (its position plus the offset it had before the first frame), `smoothing` times the
// step length of the way at a time. The height stays at 0 and the depth at −10, so jumps and
// falls never shake the view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class ObjectFollow : public vox::Behaviour {
  public:
    vox::ObjectHandle target;  // the object followed
    float smoothing = 5;
    vox::Vec3 offset;  // own position minus the target's, taken before the first frame

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFixedStep() override;
};

}  // namespace game
