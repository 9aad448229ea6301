// Gems every fourth watched advert.
#include "game/services/RewardedAds3.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

// Works in rounds of four views. The count VideoN4 is restored from the store on creation, moved
// on by Ads4 through a StoredCounter over that same field, and redrawn by onFrame, so Ads4 never
// touches the text itself.
void RewardedAds3::visitFields(vox::FieldVisitor& v) {
    RewardedAdBase::visitFields(v);
    v.field("VideoN4", VideoN4, vox::FieldRange{0, 3});
    v.field("Videos4", Videos4);
}

void RewardedAds3::onCreate() {
    // The stored count has to be read before the base's onCreate makes this wrapper reachable
    // through S3.
    StoredCounter(vox::progressStore(engine()), VideoN4, "Ad4").load();
    RewardedAdBase::onCreate();
}

void RewardedAds3::takeInstance() {
    vox::takeInstance(S3, this);
}

void RewardedAds3::onFrame() {
    if (vox::Text* t = Videos4.get()) t->setText(std::to_string(VideoN4) + "/4");
}

void RewardedAds3::Ads4() {
    StoredCounter::viewAds(engine()).add(1);
    vox::log::info("The ad was successfully shown.");
    StoredCounter views(vox::progressStore(engine()), VideoN4, "Ad4");
    // Tested before this view is counted: 3 earlier views make this the fourth, so it pays and the
    // count returns to 0 instead of reaching 4.
    if (VideoN4 == 3) {
        wallet::earnGems(engine(), 149);
        views.set(0);
    } else {
        views.add(1);
    }
}

}  // namespace game
