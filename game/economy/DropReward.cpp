// Box rewards.
#include "game/economy/DropReward.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/BoxOrder.h"
#include "game/economy/Catalogue.h"
#include "game/economy/Shown.h"
#include "game/economy/unLockCharacter.h"
#include "game/shell/StoredBatch.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

// Pays a box reward when its object is enabled, gathering what it gives in one StoredBatch that
// pay() commits last. onEnable() and onDisable() share paid_, which tells a new showing from the
// same one coming back with its box. The skin is settled before the coins, because a duplicate
// raises the coins to pay.
void DropReward::visitFields(vox::FieldVisitor& v) {
    v.field("coins", coins, vox::FieldRange{0, 1e6});
    v.field("gems", gems, vox::FieldRange{0, 1e6});
    // A scene load checks the skin against its engine's catalogue.
    const int skins = v.engine() ? Catalogue::current(*v.engine()).skinCount() : 0;
    v.field("skin", skin, vox::FieldRange{0, double(skins)});
    v.field("duplicateCoins", duplicateCoins, vox::FieldRange{0, 1e6});
    v.field("order", order);
    v.field("fresh", fresh);
    v.field("owned", owned);
}

void DropReward::onEnable() {
    if (paid_) return;  // shown again with its box: it has paid for this showing
    paid_ = true;
    pay();
}

// Hiding a parent also ends up here, but activeSelf() is then still true, so paid_ stays set and
// showing the box again pays nothing more.
void DropReward::onDisable() {
    // Hidden itself (not with its box): the next showing is a new reward.
    if (!object().activeSelf()) paid_ = false;
}

void DropReward::pay() {
    StoredBatch reward;
    int32_t payCoins = coins;
    if (skin > 0) {
        unLockCharacter* skins = unLockCharacter::_instance.get();
        // Ownership is read before unlock() changes it; both markers below need the earlier
        // answer.
        bool isNew = skins && !skins->unlocked(skin);
        if (!skins)
            vox::log::warning("DropReward: no skin screen to give skin " + std::to_string(skin));
        if (isNew)
            skins->unlock(skin, reward);
        else
            payCoins += duplicateCoins;
        show(fresh, isNew);
        show(owned, !isNew);
    }
    // With 50 coins and 100 duplicateCoins, an owned skin pays 150.
    if (payCoins != 0) {
        reward.add(wallet::coinCounter(engine()), payCoins);
    }
    if (gems != 0) {
        reward.add(wallet::gemCounter(engine()), gems);
    }
    // Three waiting boxes become two; with none waiting nothing is written, so the count cannot
    // fall below zero.
    if (int32_t waiting = boxes::waiting(vox::progressStore(engine()), order); waiting > 0)
        reward.set(StoredCounter(vox::progressStore(engine()), waiting, order), waiting - 1);
    reward.commit();
}

}  // namespace game
