// The balances and statistics that every scene shares for the whole run of the app: the wallet
// (`CoinText.Coin`, `GemsText.Gems`), the records panel's statistics and the interstitial's press
// count. They belong to the running engine: made with its first use, gone with it, so a new run of
// the game (a new engine, in the same process or not) starts from the values below.
#pragma once

#include <cstdint>

namespace vox {
class Engine;
}

namespace game {

struct AppCounters {
    // The wallet's working copies of the stored balances, read again before every change
    // (Wallet.h): the store holds the balance, these only carry it through a change.
    int32_t Coin = 100;
    int32_t Gems = 50;
    int32_t OpenedBox = 0;
    int32_t viewAds = 0;
    int32_t Gols = 0;
    int32_t Skate = 0;
    int32_t countPress = 0;  // interstitial requests since the start
};

// The running engine's counters.
AppCounters& appCounters(vox::Engine& engine);

}  // namespace game
