// Gem pickup.
#include "game/modes/jump/Gems.h"

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

// Pays two gems on the player's first touch; taken_ is set before paying, so a repeated contact
// cannot pay twice.
void Gems::onTriggerBegin(const vox::Contact& contact) {
    if (taken_ || contact.otherTag != "Player") return;
    taken_ = true;
    wallet::earnGems(engine(), 2);
    object().world().destroy(&object());
}

}  // namespace game
