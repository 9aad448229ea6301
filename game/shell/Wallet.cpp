// The wallet, read from and written to the progress store.
#include "game/shell/Wallet.h"

#include "engine/store/ProgressStore.h"
#include "game/shell/AppCounters.h"

namespace game::wallet {

StoredCounter coinCounter(vox::Engine& engine) {
    AppCounters& c = appCounters(engine);
    c.Coin = kFirstCoins;  // the default for a store that has no balance yet
    StoredCounter counter(vox::progressStore(engine), c.Coin, "Coins");
    counter.load();
    return counter;
}

StoredCounter gemCounter(vox::Engine& engine) {
    AppCounters& c = appCounters(engine);
    c.Gems = kFirstGems;
    StoredCounter counter(vox::progressStore(engine), c.Gems, "Gems");
    counter.load();
    return counter;
}

int32_t coins(vox::Engine& engine) {
    return coinCounter(engine).value();
}
int32_t gems(vox::Engine& engine) {
    return gemCounter(engine).value();
}
int32_t earnCoins(vox::Engine& engine, int32_t amount) {
    return coinCounter(engine).add(amount);
}
int32_t earnGems(vox::Engine& engine, int32_t amount) {
    return gemCounter(engine).add(amount);
}

}  // namespace game::wallet
