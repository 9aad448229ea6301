// The wallet, read from and written to the progress store.
#include "game/shell/Wallet.h"

#include "game/shell/AppCounters.h"

namespace game::wallet {

StoredCounter coinCounter() {
    AppCounters& c = appCounters();
    c.Coin = kFirstCoins;  // the default for a store that has no balance yet
    StoredCounter counter(c.Coin, "Coins");
    counter.load();
    return counter;
}

StoredCounter gemCounter() {
    AppCounters& c = appCounters();
    c.Gems = kFirstGems;
    StoredCounter counter(c.Gems, "Gems");
    counter.load();
    return counter;
}

int32_t coins() {
    return coinCounter().value();
}
int32_t gems() {
    return gemCounter().value();
}
int32_t earnCoins(int32_t amount) {
    return coinCounter().add(amount);
}
int32_t earnGems(int32_t amount) {
    return gemCounter().add(amount);
}

}  // namespace game::wallet
