// Gems every third watched advert.
#include "game/services/RewardedAds1.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

// Keeps the count VideoN3 in step with its stored copy: onCreate loads it, Ads3 changes it through
// a StoredCounter bound to the same field and key, and onFrame writes it to the text.
void RewardedAds1::visitFields(vox::FieldVisitor& v) {
    RewardedAdBase::visitFields(v);
    v.field("VideoN3", VideoN3, vox::FieldRange{0, 2});
    v.field("Videos3", Videos3);
}

void RewardedAds1::onCreate() {
    // Loaded before the base's onCreate, which publishes this wrapper as S1, so the count is in
    // place by then.
    StoredCounter(vox::progressStore(engine()), VideoN3, "Ad3").load();
    RewardedAdBase::onCreate();
}

void RewardedAds1::takeInstance() {
    vox::takeInstance(S1, this);
}

void RewardedAds1::onFrame() {
    if (vox::Text* t = Videos3.get()) t->setText(std::to_string(VideoN3) + "/3");
}

void RewardedAds1::Ads3() {
    StoredCounter::viewAds(engine()).add(1);
    vox::log::info("The ad was successfully shown.");
    StoredCounter views(vox::progressStore(engine()), VideoN3, "Ad3");
    // VideoN3 holds the views before this one: 0 and 1 step up to 1 and 2, while 2 makes this the
    // third, which pays and restarts at 0.
    if (VideoN3 == 2) {
        wallet::earnGems(engine(), 99);
        views.set(0);
    } else {
        views.add(1);
    }
}

}  // namespace game
