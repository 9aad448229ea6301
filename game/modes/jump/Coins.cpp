// Coin pickup.
#include "game/modes/jump/Coins.h"

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

// A touch by an object tagged "Player" pays one coin; setting taken_ before paying makes repeated
// contacts return early until the coin is gone.
void Coins::onTriggerBegin(const vox::Contact& contact) {
    if (taken_ || contact.otherTag != "Player") return;
    taken_ = true;
    wallet::earnCoins(engine(), 1);
    object().world().destroy(&object());
}

}  // namespace game
