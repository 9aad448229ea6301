// The rewarded advert that pays 149 gems on every fourth view watched to the end. Its progress
// towards the next reward is kept under "Ad4", so it carries over to the next launch, and shows
// as "N/4" on the designer's text.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Instance.h"
#include "game/services/GemsEveryFewViews.h"

namespace game {

class RewardedAds3 : public GemsEveryFewViews {
  public:
    // The wrapper created last.
    inline static vox::Ref<RewardedAds3> S3;

    explicit RewardedAds3(vox::Engine& engine)
        : GemsEveryFewViews(engine, {4, 149, "Ad4", "VideoN4", "Videos4"}) {}

    // Views counted towards the next reward, 0 to 3, and the text showing them ("1/4").
    int& VideoN4 = views_;
    vox::Ref<vox::Text>& Videos4 = progressText_;

    // Pays for one watched view.
    void Ads4() { payForView(); }

  protected:
    void takeInstance() override { vox::takeInstance(S3, this); }
};

}  // namespace game
