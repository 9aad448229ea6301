// The coin counter on screen. `Coin` is a view of the wallet (Wallet.h): the coin balance as
// the progress store holds it under "Coins" (100 for a new player), shown every frame.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class CoinText : public vox::Behaviour {
  public:
    // The coin balance as stored; change it through game::wallet.
    static int32_t Coin(vox::Engine& engine);

    // The counter's text: the Text of this object, looked up when the counter starts.
    vox::Ref<vox::Text> CoinTexts;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // For UI events: adds `amount` coins, shows and stores the new balance.
    void AddCoins(int amount);

  private:
    void show();
};

}  // namespace game
