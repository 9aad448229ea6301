// The pass track.
#include "game/economy/unLockPassItem.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/Catalogue.h"
#include "game/economy/Shown.h"
#include "game/shell/StoredBatch.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Toast.h"
#include "game/shell/Wallet.h"

namespace game {

namespace {
constexpr const char* kStepKey = "PassItem1";
constexpr const char* kScoreKey = "ScorePass1";
// Kept in the engine's app state rather than in the component, so the points do not depend on a
// pass screen being open.
struct PassState {
    int32_t ScorePass = 0;
};
}  // namespace

// Hands out a reference, so the caller can change the points in place; onFrame assigns the stored
// number to the same variable.
int32_t& unLockPassItem::ScorePass(vox::Engine& engine) {
    return engine.appState<PassState>().ScorePass;
}

void unLockPassItem::visitFields(vox::FieldVisitor& v) {
    v.field("unLock", unLock);
    for (int n = 1; n <= kSteps; ++n) v.field("Locker" + std::to_string(n), Locker[size_t(n - 1)]);
    for (int n = 1; n <= kSteps; ++n) v.field("Galka" + std::to_string(n), Galka[size_t(n - 1)]);
    v.field("PassBar", PassBar);
    v.field("scoreLabel", scoreLabel);
}

void unLockPassItem::onFrame() {
    vox::ProgressStore& store = vox::progressStore(engine());
    // The value in memory goes along as the fallback: with nothing stored yet, the step stays at 1
    // and the points at 0.
    PassItem = store.readInt(kStepKey, PassItem);
    int32_t score = ScorePass(engine()) = store.readInt(kScoreKey, ScorePass(engine()));
    if (vox::Slider* bar = PassBar.get()) bar->setValue(float(score));
    if (vox::Text* label = scoreLabel.get()) label->setText(std::to_string(score));
    for (int n = 1; n <= kSteps; ++n) {
        // PassItem is the next step to claim, so reward n is claimed once PassItem is above n: at
        // 4, ticks 1 to 3 show.
        show(Galka[size_t(n - 1)], PassItem > n);
        // A claimed reward looks claimed: its tick, and no button left to press under it.
        if (vox::Object* tick = Galka[size_t(n - 1)].get())
            if (vox::Object* step = tick->parent())
                if (vox::Object* button = step->findChild("Claim" + std::to_string(n));
                    button && button->activeSelf() == (PassItem > n))
                    button->setActive(PassItem <= n);
    }
    // Reward n opens at 10 × n points: with 25 points lockers 1 and 2 are gone and 3 to 9 stay.
    // The last reward is handled apart below.
    for (int n = 1; n < kSteps; ++n) show(Locker[size_t(n - 1)], score < kPointsPerStep * n);
    // The last tick shows only once the last reward is claimed and its points are there.
    if (score < kPointsPerStep * kSteps) {
        show(Locker[kSteps - 1], true);
        // Has to come after the loop above, which has already shown this tick if PassItem is 11;
        // with 95 points it is hidden again here.
        show(Galka[kSteps - 1], false);
    } else {
        show(Locker[kSteps - 1], false);
    }
}

void unLockPassItem::claim(int step) {
    // The range test matters once all is claimed: PassItem is then 11, and coin(6) would ask for
    // step 2 × 6 − 1 = 11, which the first test alone lets through.
    if (PassItem != step || step < 1 || step > kSteps) return;
    unLockCharacter* skins = unLock.get();
    if (step == kSteps && !skins) {
        // Without the skin screen the skin could not be given: the step stays to be claimed.
        vox::log::warning("unLockPassItem: no skin screen to grant the last reward's skin");
        return;
    }
    // The step and its reward go to the store together.
    StoredBatch claimed;
    // Claiming step 10 stores 11, one past the last step, which is what makes the tenth tick count
    // as claimed.
    claimed.set(StoredCounter(vox::progressStore(engine()), PassItem, kStepKey), step + 1);
    // This wording stays when the catalogue has no entry for the step or the entry pays nothing.
    std::string said = "Награда получена";
    if (step == kSteps) {
        skins->passskingiveMorvash(claimed);
        said = "Новый скин!";
    } else if (const PassStepEntry* pays = Catalogue::current(engine()).passStep(step)) {
        if (pays->coins != 0) claimed.add(wallet::coinCounter(engine()), pays->coins);
        if (pays->gems != 0) claimed.add(wallet::gemCounter(engine()), pays->gems);
        if (pays->coins != 0) said = "+" + std::to_string(pays->coins) + " монет";
        // Gems are joined to a coin text already built: 100 coins and 30 gems read "+100 монет,
        // +30 кристаллов", gems alone "+30 кристаллов".
        if (pays->gems != 0)
            said = (pays->coins != 0 ? said + ", +" : "+") + std::to_string(pays->gems) +
                   " кристаллов";
    }
    claimed.commit();
    Toast::say(said);
}

}  // namespace game
