// Ground pieces touching the trigger are switched off.
#include "game/modes/jump/DisablePlatForm.h"

#include "engine/core/Contact.h"
#include "engine/core/Object.h"

namespace game {

void DisablePlatForm::onTriggerBegin(const vox::Contact& contact) {
    if (contact.otherTag != "Ground") return;
    if (vox::Object* other = contact.other.get()) other->setActive(false);
}

}  // namespace game
