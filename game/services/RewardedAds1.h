// The rewarded advert that pays 99 gems on every third view watched to the end. Its progress
// towards the next reward is kept under "Ad3", so it carries over to the next launch, and shows
// as "N/3" on the designer's text.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/services/RewardedAdBase.h"

namespace game {

class RewardedAds1 : public RewardedAdBase {
  public:
    using RewardedAdBase::RewardedAdBase;
    // The wrapper created last.
    inline static vox::Ref<RewardedAds1> S1;

    // Views counted towards the next reward, 0 to 2.
    int VideoN3 = 0;
    // Shows the progress ("1/3").
    vox::Ref<vox::Text> Videos3;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;

    // Pays for one watched view.
    void Ads3();

    int viewsToReward() const override { return 3 - VideoN3; }

  protected:
    void takeInstance() override;
    void reward() override { Ads3(); }
};

}  // namespace game
