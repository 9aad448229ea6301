// The rewarded advert that pays 149 gems on every fourth view watched to the end. Its progress
// towards the next reward is kept under "Ad4", so it carries over to the next launch, and shows
// as "N/4" on the designer's text.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/services/RewardedAdBase.h"

namespace game {

class RewardedAds3 : public RewardedAdBase {
  public:
    using RewardedAdBase::RewardedAdBase;
    // The wrapper created last.
    inline static vox::Ref<RewardedAds3> S3;

    // Views counted towards the next reward, 0 to 3.
    int VideoN4 = 0;
    // Shows the progress ("1/4").
    vox::Ref<vox::Text> Videos4;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;

    // Pays for one watched view.
    void Ads4();

    int viewsToReward() const override { return 4 - VideoN4; }

  protected:
    void takeInstance() override;
    void reward() override { Ads4(); }
};

}  // namespace game
