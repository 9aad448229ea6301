// The shop.
#include "game/economy/Shop.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/BoxOrder.h"
#include "game/economy/Catalogue.h"
#include "game/economy/Shown.h"
#include "game/economy/unLockPassItem.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"
#include "game/shell/StoredBatch.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Toast.h"
#include "game/shell/Wallet.h"

namespace game {

namespace {
// The counter as the store holds it now: the shop may be the first to change it in this run of
// the game, and a number never loaded would overwrite the player's progress.
StoredCounter loaded(StoredCounter c) {
    c.load();
    return c;
}
}  // namespace

void Shop::visitFields(vox::FieldVisitor& v) {
    v.field("ShopMenu", ShopMenu);
    v.field("Box1Tap", Box1Tap);
    v.field("Box2Tap", Box2Tap);
    v.field("NoCoins", NoCoins);
    v.field("myFx", myFx);
    v.field("clickFx", clickFx);
}

void Shop::onStart() {
    // Whatever the layout left active is hidden first, so a box shows at the start only if the
    // store counts one waiting.
    show(Box1Tap, false);
    show(Box2Tap, false);
    show(NoCoins, false);
    // A box bought in an earlier run and never opened is still the player's to open.
    if (boxes::waiting(vox::progressStore(engine()), boxes::kSmall) > 0) show(Box1Tap, true);
    if (boxes::waiting(vox::progressStore(engine()), boxes::kBig) > 0) show(Box2Tap, true);
}

// True means the purchase must stop. A balance equal to the price passes: 30 buys goods priced 30,
// while 29 shows the panel and starts the timer that closes it.
bool Shop::refused(int32_t balance, int32_t price) {
    if (balance >= price) return false;
    show(NoCoins, true);
    invoke("CloseNoCoin", kNoCoinsSeconds);
    return true;
}

// Refusal comes before the batch is built, so it writes nothing. At a price of 40 with 5 pass
// points, a player with 100 gems and one unopened box ends with 60 gems, 5 more points and two
// boxes waiting.
void Shop::buyBox(std::string_view op, std::string_view order, const vox::ObjectHandle& box) {
    const BoxEntry* goods = Catalogue::current(engine()).box(op);
    if (!goods) return vox::log::error("Shop: no " + std::string(op) + " in the catalogue");
    StoredCounter gems = wallet::gemCounter(engine());
    if (refused(gems.value(), goods->price)) return;
    const int32_t price = goods->price;
    StoredBatch purchase;
    purchase.add(loaded(StoredCounter(vox::progressStore(engine()), unLockPassItem::ScorePass(engine()), "ScorePass1")),
                 goods->passPoints);
    // The box is counted when bought, not when opened, as it may wait across several runs.
    purchase.add(loaded(StoredCounter::openedBox(engine())), 1);
    purchase.add(gems, -price);
    // This count has just been read from the store, so unlike the two counters above it does not
    // go through loaded().
    int32_t unopened = boxes::waiting(vox::progressStore(engine()), order);
    purchase.add(StoredCounter(vox::progressStore(engine()), unopened, order), 1);
    purchase.commit();
    // Several waiting boxes of one kind share this one object; their number is only in the store.
    show(box, true);
    Toast::say("Сундук куплен");
}

// Trades coins for gems: a pack priced 200 that gives 30 takes 500 coins down to 300 and adds 30
// gems.
void Shop::buyGems(std::string_view op) {
    const GemPackEntry* goods = Catalogue::current(engine()).gemPack(op);
    if (!goods) return vox::log::error("Shop: no " + std::string(op) + " in the catalogue");
    const int32_t price = goods->price, gems = goods->gems;
    StoredCounter coins = wallet::coinCounter(engine());
    if (refused(coins.value(), price)) return;
    StoredBatch purchase;
    purchase.add(coins, -price);
    // The sound is optional: with no source or no clip name the purchase simply goes on.
    if (vox::SoundSource* source = myFx.get(); source && !clickFx.empty())
        source->playOnce(clickFx);
    purchase.add(wallet::gemCounter(engine()), gems);
    purchase.commit();
    Toast::say("+" + std::to_string(gems) + " кристаллов");
}

// The string is the catalogue's name for the box, and boxes::kSmall is the store key of its
// waiting count. A DropReward settles this kind of box only when its order field holds the same
// key.
void Shop::BuyBox1() {
    buyBox("BuyBox1", boxes::kSmall, Box1Tap);
}
void Shop::BuyBox2() {
    buyBox("BuyBox2", boxes::kBig, Box2Tap);
}
void Shop::Buy30Gems() {
    buyGems("Buy30Gems");
}
void Shop::Buy222Gems() {
    buyGems("Buy222Gems");
}
void Shop::Buy444Gems() {
    buyGems("Buy444Gems");
}

void Shop::OpenShopMenu() {
    show(ShopMenu, true);
    // A box put aside with the back key before it was opened comes back with the shop.
    if (boxes::waiting(vox::progressStore(engine()), boxes::kSmall) > 0) show(Box1Tap, true);
    if (boxes::waiting(vox::progressStore(engine()), boxes::kBig) > 0) show(Box2Tap, true);
}
void Shop::CloseShopMenu() {
    show(ShopMenu, false);
}
// A hidden parent also makes activeInHierarchy() false, so the shop offers itself to the back key
// only while its menu is really on screen.
vox::Object* Shop::backTarget() {
    vox::Object* menu = ShopMenu.get();
    return menu && menu->activeInHierarchy() ? menu : nullptr;
}

void Shop::CloseNoCoin() {
    show(NoCoins, false);
}

}  // namespace game
