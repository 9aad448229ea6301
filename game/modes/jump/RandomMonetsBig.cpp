// The big coin reward label.
#include "game/modes/jump/RandomMonetsBig.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

// Gives a big coin reward: GeneretMonets takes its amount from GetRandomReward, credits the
// wallet, then writes the text.
void RandomMonetsBig::visitFields(vox::FieldVisitor& v) {
    v.field("RandomMonets", RandomMonets);
}

int RandomMonetsBig::GetRandomReward() const {
    return vox::random().range(kLowest, kAboveHighest);
}

void RandomMonetsBig::GeneretMonets() {
    // Drawn once and kept, since a second draw could show a different amount from the one paid.
    int amount = GetRandomReward();
    wallet::earnCoins(engine(), amount);
    if (RandomMonets) RandomMonets->setText("x" + std::to_string(amount));
}

}  // namespace game
