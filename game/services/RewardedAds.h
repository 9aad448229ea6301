// The rewarded advert that pays 100 coins for every view watched to the end.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/services/RewardedAdBase.h"

namespace game {

class RewardedAds : public RewardedAdBase {
  public:
    using RewardedAdBase::RewardedAdBase;
    // The wrapper created last.
    inline static vox::Ref<RewardedAds> S;

  protected:
    void takeInstance() override;
    void reward() override;
};

}  // namespace game
