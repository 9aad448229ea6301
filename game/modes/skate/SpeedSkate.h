// Scenery of the skate mode that drifts backwards ever faster: its 3D body is given the
// object's backward direction times `speed`, and `speed` grows by `acceleration` every second
// of game time, so it keeps pace with the run's speed-up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/physics/Mover3D.h"

namespace game {

class SpeedSkate : public vox::Behaviour {
  public:
    float speed = 0;
    // Units per second squared.
    float acceleration = 0;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

  private:
    vox::Ref<vox::Mover3D> rb;
};

}  // namespace game
