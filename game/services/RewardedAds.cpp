// Coins for a watched advert.
#include "game/services/RewardedAds.h"

#include "engine/core/Instance.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

// The base calls reward() for a completed view; it raises the stored view count, then pays the
// coins.
void RewardedAds::takeInstance() {
    vox::takeInstance(S, this);
}

void RewardedAds::reward() {
    StoredCounter::viewAds(engine()).add(1);
    wallet::earnCoins(engine(), 100);
}

}  // namespace game
