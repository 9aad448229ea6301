// Coins for a watched advert.
#include "game/services/RewardedAds.h"

#include "engine/core/Instance.h"
#include "game/services/AdPayouts.h"

namespace game {

void RewardedAds::takeInstance() {
    vox::takeInstance(S, this);
}

void RewardedAds::reward() {
    AdPayouts::countView();
    AdPayouts::payCoins(100);
}

}  // namespace game
