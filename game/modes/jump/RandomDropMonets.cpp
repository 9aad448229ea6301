// The small coin reward label.
#include "game/modes/jump/RandomDropMonets.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

// Gives a small coin reward: each call of GeneretMonets makes one new draw, pays it and then shows
// it.
void RandomDropMonets::visitFields(vox::FieldVisitor& v) {
    v.field("RandomMonets", RandomMonets);
}

int RandomDropMonets::GetRandomReward() const {
    // The upper bound is left out, so 35 gives 34 at most.
    return vox::random().range(kLowest, kAboveHighest);
}

void RandomDropMonets::GeneretMonets() {
    int amount = GetRandomReward();
    wallet::earnCoins(engine(), amount);
    if (RandomMonets) RandomMonets->setText("x" + std::to_string(amount));
}

}  // namespace game
