// Skin ownership and the purchase of skin 7.
#include "game/economy/unLockCharacter.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/Shown.h"
#include "game/shell/GemsText.h"
#include "game/shell/StoredBatch.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

namespace {
constexpr std::string_view kBuyButtonKey = " BuyButton";
}  // namespace

std::string_view unLockCharacter::lockKey(int n) {
    static const std::array<std::string, kSkins> keys = [] {
        std::array<std::string, kSkins> k;
        for (int i = 1; i <= kSkins; ++i) k[size_t(i - 1)] = " LockSkin" + std::to_string(i);
        return k;
    }();
    return keys[size_t(n - 1)];
}

void unLockCharacter::visitFields(vox::FieldVisitor& v) {
    for (int n = 1; n <= kSkins; ++n) v.field("Lock" + std::to_string(n), Lock[size_t(n - 1)]);
    v.field("BuyBth", BuyBth);
    v.field("NoCoins", NoCoins);
    v.field("BoxDrop", BoxDrop);
    v.field("unLock7", unLock7);
    v.field("unLock8", unLock8);
    v.field("unLock9", unLock9);
}

void unLockCharacter::onCreate() {
    vox::takeInstance(_instance, this);
}

void unLockCharacter::onStart() {
    show(BoxDrop, false);
    show(unLock7, false);
    show(NoCoins, false);
    vox::ProgressStore& store = vox::progressStore();
    for (int n = 1; n <= kSkins; ++n) {
        int32_t& mark = LockSkin[size_t(n - 1)];
        mark = store.readInt(lockKey(n), mark);
    }
    BuyButton = store.readInt(kBuyButtonKey, BuyButton);
}

void unLockCharacter::onFrame() {
    for (int n = 1; n <= kSkins; ++n) show(Lock[size_t(n - 1)], !unlocked(n));
    show(BuyBth, BuyButton != 2);
}

bool unLockCharacter::unlocked(int n) const {
    return n >= 1 && n <= kSkins && LockSkin[size_t(n - 1)] == n;
}

void unLockCharacter::selectNumbered(int n) {
    if (n == kBoughtSkin) return buySkin7();
    unlock(n);
}

void unLockCharacter::unlock(int n) {
    if (n < 1 || n > kSkins) return;
    StoredCounter(LockSkin[size_t(n - 1)], lockKey(n)).set(n);
}

void unLockCharacter::buySkin7() {
    if (wallet::gems() < kPrice) {
        show(NoCoins, true);
        invoke("CloseNoCoin", kNoCoinsSeconds);
        return;
    }
    // The price and the skin go to the store together: a crash keeps both or neither.
    StoredBatch purchase;
    purchase.add(wallet::gemCounter(), -kPrice);
    purchase.set(StoredCounter(LockSkin[kBoughtSkin - 1], lockKey(kBoughtSkin)), kBoughtSkin);
    show(BoxDrop, true);
    show(unLock7, true);
    purchase.set(StoredCounter(BuyButton, kBuyButtonKey), 2);
    purchase.commit();
}

void unLockCharacter::passskinguve() {
    show(BoxDrop, true);
    show(unLock8, true);
    unlock(8);
}

void unLockCharacter::passskingiveMorvash() {
    StoredBatch grant;
    passskingiveMorvash(grant);
}

void unLockCharacter::passskingiveMorvash(StoredBatch& batch) {
    show(BoxDrop, true);
    show(unLock9, true);
    unlock(20, batch);
}

void unLockCharacter::unlock(int n, StoredBatch& batch) {
    if (n < 1 || n > kSkins) return;
    batch.set(StoredCounter(LockSkin[size_t(n - 1)], lockKey(n)), n);
}

void unLockCharacter::CloseNoCoin() {
    show(NoCoins, false);
}

}  // namespace game
