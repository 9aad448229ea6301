// A pickup that raises an event instead of paying a fixed amount: the character touching it
// runs the operations the scene binds to it (a chest calling a reward label's GeneretMonets,
// say), once, and the pickup goes. It is the course's counterpart of a button's click.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class PickupEvent : public vox::Behaviour {
  public:
    vox::EventBindings onPickedUp;

    void visitFields(vox::FieldVisitor& v) override;
    void onTriggerBegin(const vox::Contact& contact) override;

  private:
    bool taken_ = false;  // raised once, even if contacts repeat before the pickup is gone
};

}  // namespace game
