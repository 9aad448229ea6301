// The wallet: the player's coins and gems, and the one place where they are earned and spent.
// The balance is the one in the progress store ("Coins", "Gems"; 100 and 50 for a new player).
// Every change reads it there first and writes the result back at once, so a mode started
// without the menu (straight into a scene, headless, a restart) pays into the player's real
// balance, never into a number that did not load it:
//
//   wallet::earnCoins(engine(), 1);                // a coin picked up
//   StoredBatch purchase;                          // a price and its goods, in one transaction
//   purchase.add(wallet::gemCounter(engine()), -price);
//
// `CoinText.Coin` and `GemsText.Gems` are views of it. Additions saturate at the 32-bit bounds.
#pragma once

#include <cstdint>

#include "game/shell/StoredCounter.h"

namespace game::wallet {

inline constexpr int32_t kFirstCoins = 100;  // a new player begins with 100 coins
inline constexpr int32_t kFirstGems = 50;    // and 50 gems

// The balances as stored.
int32_t coins(vox::Engine& engine);
int32_t gems(vox::Engine& engine);

// Adds `amount` (negative spends; the caller checked the balance) to the stored balance, writes
// it through and returns the new balance.
int32_t earnCoins(vox::Engine& engine, int32_t amount);
int32_t earnGems(vox::Engine& engine, int32_t amount);

// A counter holding the stored balance, for changes that go into a StoredBatch with others.
StoredCounter coinCounter(vox::Engine& engine);
StoredCounter gemCounter(vox::Engine& engine);

}  // namespace game::wallet
