// The coin reward of a finished match, shown as "+57" in the result panel. It pays when its
// object becomes active (the result panel shows it), once per match ended by the clock: a loss
// 5 to 11 coins, a draw 10 to 24, a win 40 to 99. A surrender pays nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class RandomGiveMonets : public vox::Behaviour {
  public:
    // Not set by any code; kept for scenes that refer to it.
    inline static vox::Ref<RandomGiveMonets> Instance;

    vox::Ref<vox::Text> GivedMonets;

    void visitFields(vox::FieldVisitor& v) override;
    void onEnable() override;

    int GetRandomReward() const;      // 5 … 11
    int GetRandomRewardDraw() const;  // 10 … 24
    int GetRandomRewardBig() const;   // 40 … 99
    void GeneretMonets();
    void GeneretMonetsDraw();
    void GeneretMonetsBig();

  private:
    void pay(int amount);
};

}  // namespace game
