// The coin counter on screen, and the coin balance itself: `Coin` is shared by every scene and
// mirrored in the progress store under "Coins". The counter loads the balance when it starts
// (a new player gets the 100 it begins with) and shows it every frame.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class CoinText : public vox::Behaviour {
  public:
    // The coin balance, kept for the whole run of the app (AppCounters). Change it through
    // StoredCounter::coins(), which writes it through.
    static int32_t& Coin();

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
