// Skin ownership and the purchase of skin 7.
#include "game/economy/unLockCharacter.h"

#include <deque>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/Catalogue.h"
#include "game/economy/SelectSkin.h"
#include "game/economy/Shown.h"
#include "game/shell/GemsText.h"
#include "game/shell/StoredBatch.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

namespace {
// Ownership marks are read from the store once, in onStart; from then on the lock markers and
// unlocked() work from the copies in memory, compared afresh each frame. A free unlock writes its
// single mark through a StoredCounter, while the purchase and the batch grants gather several
// changes for one commit.
constexpr std::string_view kBuyButtonKey = " BuyButton";
}  // namespace

std::string_view unLockCharacter::lockKey(int n) {
    // Made as far as they are asked for and kept where they are: a deque grows without moving
    // them, so every key handed out stays valid.
    static std::deque<std::string> keys;
    while (keys.size() < size_t(n)) keys.push_back(" LockSkin" + std::to_string(keys.size() + 1));
    return keys[size_t(n - 1)];
}

unLockCharacter::unLockCharacter(vox::Engine& engine)
    : Lock(size_t(Catalogue::current(engine).skinCount())), LockSkin(Lock.size(), 0) {}

void unLockCharacter::visitFields(vox::FieldVisitor& v) {
    for (size_t n = 1; n <= Lock.size(); ++n) v.field("Lock" + std::to_string(n), Lock[n - 1]);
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
    vox::ProgressStore& store = vox::progressStore(engine());
    for (int n = 1; n <= skins(); ++n) {
        int32_t& mark = LockSkin[size_t(n - 1)];
        mark = store.readInt(lockKey(n), mark);
    }
    BuyButton = store.readInt(kBuyButtonKey, BuyButton);
    // A free skin being worn is the player's own (the first one is worn from the start without
    // ever being taken): it is marked owned, so it shows no lock and no "ВЗЯТЬ".
    const int worn = store.readInt(SelectSkin::choiceKey(1), 1);
    const SkinEntry* wornSkin = Catalogue::current(engine()).skin(worn);
    if (wornSkin && wornSkin->from == "free" && !unlocked(worn)) unlock(worn);
}

void unLockCharacter::onFrame() {
    for (int n = 1; n <= skins(); ++n) show(Lock[size_t(n - 1)], !unlocked(n));
    show(BuyBth, BuyButton != 2);
}

bool unLockCharacter::unlocked(int n) const {
    return n >= 1 && n <= skins() && LockSkin[size_t(n - 1)] == n;
}

void unLockCharacter::selectNumbered(int n) {
    const SkinEntry* skin = Catalogue::current(engine()).skin(n);
    if (skin && skin->from == "gems") return buy(n);
    unlock(n);
}

void unLockCharacter::unlock(int n) {
    if (n < 1 || n > skins()) return;
    StoredCounter(vox::progressStore(engine()), LockSkin[size_t(n - 1)], lockKey(n)).set(n);
}

void unLockCharacter::buy(int n) {
    const int32_t price = Catalogue::current(engine()).skin(n)->price;
    if (wallet::gems(engine()) < price) {
        show(NoCoins, true);
        invoke("CloseNoCoin", kNoCoinsSeconds);
        return;
    }
    // The price and the skin go to the store together: a crash keeps both or neither.
    StoredBatch purchase;
    purchase.add(wallet::gemCounter(engine()), -price);
    purchase.set(StoredCounter(vox::progressStore(engine()), LockSkin[size_t(n - 1)], lockKey(n)), n);
    show(BoxDrop, true);
    show(unLock7, true);
    purchase.set(StoredCounter(vox::progressStore(engine()), BuyButton, kBuyButtonKey), 2);
    purchase.commit();
}

void unLockCharacter::passskinguve() {
    show(BoxDrop, true);
    show(unLock8, true);
    unlock(kPassSkin);
}

void unLockCharacter::passskingiveMorvash() {
    StoredBatch grant;
    passskingiveMorvash(grant);
}

void unLockCharacter::passskingiveMorvash(StoredBatch& batch) {
    show(BoxDrop, true);
    show(unLock9, true);
    const PassStepEntry* last = Catalogue::current(engine()).passStep(Catalogue::kPassSteps);
    unlock(last ? last->skin : 0, batch);
}

void unLockCharacter::unlock(int n, StoredBatch& batch) {
    if (n < 1 || n > skins()) return;
    batch.set(StoredCounter(vox::progressStore(engine()), LockSkin[size_t(n - 1)], lockKey(n)), n);
}

void unLockCharacter::CloseNoCoin() {
    show(NoCoins, false);
}

}  // namespace game
