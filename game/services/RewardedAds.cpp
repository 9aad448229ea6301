// Coins for a watched advert.
#include "game/services/RewardedAds.h"

#include "engine/core/Instance.h"
#include "game/shell/StoredCounter.h"

namespace game {

void RewardedAds::takeInstance() {
    vox::takeInstance(S, this);
}

void RewardedAds::reward() {
    StoredCounter::viewAds().add(1);
    StoredCounter::coins().add(100);
}

}  // namespace game
