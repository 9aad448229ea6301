// The rewarded advert that pays 99 gems on every third view watched to the end. Its progress
// towards the next reward is kept under "Ad3", so it carries over to the next launch, and shows
// as "N/3" on the designer's text.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Instance.h"
#include "game/services/GemsEveryFewViews.h"

namespace game {

class RewardedAds1 : public GemsEveryFewViews {
  public:
    // The wrapper created last.
    inline static vox::Ref<RewardedAds1> S1;

    explicit RewardedAds1(vox::Engine& engine)
        : GemsEveryFewViews(engine, {3, 99, "Ad3", "VideoN3", "Videos3"}) {}

    // Views counted towards the next reward, 0 to 2, and the text showing them ("1/3").
    int& VideoN3 = views_;
    vox::Ref<vox::Text>& Videos3 = progressText_;

    // Pays for one watched view.
    void Ads3() { payForView(); }

  protected:
    void takeInstance() override { vox::takeInstance(S1, this); }
};

}  // namespace game
