// Event pickups.
#include "game/modes/jump/PickupEvent.h"

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

// Raises the bound event on the first contact tagged Player, then destroys the pickup; taken_ is
// set before the raise, so a repeated contact raises nothing.
void PickupEvent::visitFields(vox::FieldVisitor& v) {
    v.field("onPickedUp", onPickedUp);
}

void PickupEvent::onTriggerBegin(const vox::Contact& contact) {
    if (taken_ || contact.otherTag != "Player") return;
    taken_ = true;
    onPickedUp.raise();
    object().world().destroy(&object());
}

}  // namespace game
