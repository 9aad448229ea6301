// Picking up a coin or a gem.
#include "game/modes/jump/CoursePickup.h"

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void CoursePickup::onTriggerBegin(const vox::Contact& contact) {
    if (taken_ || contact.otherTag != "Player") return;
    taken_ = true;
    pay_(engine(), amount_);
    object().world().destroy(&object());
}

}  // namespace game
