// Gems every third watched advert.
#include "game/services/RewardedAds1.h"

#include <limits>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "game/services/AdPayouts.h"

namespace game {

void RewardedAds1::visitFields(vox::FieldVisitor& v) {
    RewardedAdBase::visitFields(v);
    v.field("VideoN3", VideoN3, vox::FieldRange{0, 2});
    v.field("Videos3", Videos3);
}

void RewardedAds1::onCreate() {
    VideoN3 = AdPayouts::readCounter("Ad3", VideoN3);
    RewardedAdBase::onCreate();
}

void RewardedAds1::takeInstance() {
    vox::takeInstance(S1, this);
}

void RewardedAds1::onFrame() {
    if (vox::Text* t = Videos3.get()) t->setText(std::to_string(VideoN3) + "/3");
}

void RewardedAds1::Ads3() {
    AdPayouts::countView();
    vox::log::info("The ad was successfully shown.");
    if (VideoN3 == 2) {
        AdPayouts::payGems(99);
        VideoN3 = 0;
    } else if (VideoN3 < std::numeric_limits<int>::max()) {
        ++VideoN3;
    }
    AdPayouts::writeCounter("Ad3", VideoN3);
}

}  // namespace game
