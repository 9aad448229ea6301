// The skin preview's turn about its vertical axis, which the rotators (RotateTest2 with the
// pointer, RotateCharacterMenu with a finger) change. The engine's objects turn in the picture's
// plane only, so the turn shows the way a card turns: the model narrows towards its edge at 90°,
// its back view shows while it faces away, and at 360° it has come round again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class ModelYaw : public vox::Behaviour {
  public:
    vox::ObjectHandle model;  // what narrows (this object when unset)
    vox::ObjectHandle front;  // shown while the model faces the player
    vox::ObjectHandle back;   // shown while it faces away

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;

    // A turn of `degrees` about the vertical axis (positive turns the model's right side away).
    void turn(float degrees);
    // The turn now, in degrees from 0 up to 360.
    float yaw() const { return yaw_; }
    bool facingAway() const;

    // The model's ModelYaw, added when it has none.
    static ModelYaw& of(vox::Object& o);

  private:
    void apply();
    float yaw_ = 0;
    float width_ = 1;  // the model's own horizontal scale
    bool started_ = false;
};

}  // namespace game
