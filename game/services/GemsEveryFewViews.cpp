// Gems every few watched adverts.
#include "game/services/GemsEveryFewViews.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

// Counts finished views in views_ and pays gems when the count would reach rule_.every, going back
// to 0 instead. StoredCounter ties views_ to the store under the rule's key: onCreate loads it,
// payForView changes it, and onFrame rewrites the label from it.
void GemsEveryFewViews::visitFields(vox::FieldVisitor& v) {
    RewardedAdBase::visitFields(v);
    v.field(rule_.viewsField, views_, vox::FieldRange{0, double(rule_.every - 1)});
    v.field(rule_.textField, progressText_);
}

void GemsEveryFewViews::onCreate() {
    StoredCounter(vox::progressStore(engine()), views_, rule_.key).load();
    RewardedAdBase::onCreate();
}

void GemsEveryFewViews::onFrame() {
    if (vox::Text* t = progressText_.get())
        t->setText(std::to_string(views_) + "/" + std::to_string(rule_.every));
}

void GemsEveryFewViews::payForView() {
    StoredCounter::viewAds(engine()).add(1);
    vox::log::info("The ad was successfully shown.");
    StoredCounter views(vox::progressStore(engine()), views_, rule_.key);
    // views_ does not include the current view yet. With every = 3 it runs 0, 1, 2, and the view
    // that finds 2 pays and resets it, so the label goes from "2/3" to "0/3".
    if (views_ == rule_.every - 1) {
        wallet::earnGems(engine(), rule_.gems);
        views.set(0);
    } else {
        views.add(1);
    }
}

}  // namespace game
