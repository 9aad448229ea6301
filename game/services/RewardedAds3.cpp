// Gems every fourth watched advert.
#include "game/services/RewardedAds3.h"

#include <limits>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "game/services/AdPayouts.h"

namespace game {

void RewardedAds3::visitFields(vox::FieldVisitor& v) {
    RewardedAdBase::visitFields(v);
    v.field("VideoN4", VideoN4, vox::FieldRange{0, 3});
    v.field("Videos4", Videos4);
}

void RewardedAds3::onCreate() {
    VideoN4 = AdPayouts::readCounter("Ad4", VideoN4);
    RewardedAdBase::onCreate();
}

void RewardedAds3::takeInstance() {
    vox::takeInstance(S3, this);
}

void RewardedAds3::onFrame() {
    if (vox::Text* t = Videos4.get()) t->setText(std::to_string(VideoN4) + "/4");
}

void RewardedAds3::Ads4() {
    AdPayouts::countView();
    vox::log::info("The ad was successfully shown.");
    if (VideoN4 == 3) {
        AdPayouts::payGems(149);
        VideoN4 = 0;
    } else if (VideoN4 < std::numeric_limits<int>::max()) {
        ++VideoN4;
    }
    AdPayouts::writeCounter("Ad4", VideoN4);
}

}  // namespace game
