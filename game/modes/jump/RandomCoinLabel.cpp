// The coin reward label.
#include "game/modes/jump/RandomCoinLabel.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/shell/Wallet.h"

namespace game {

// Pays a random coin amount and shows it: GeneretMonets draws once through GetRandomReward, and
// that one number goes to both the wallet and the text.
void RandomCoinLabel::visitFields(vox::FieldVisitor& v) {
    v.field("RandomMonets", RandomMonets);
}

int RandomCoinLabel::GetRandomReward() const {
    return vox::random().range(lowest_, aboveHighest_);
}

void RandomCoinLabel::GeneretMonets() {
    int amount = GetRandomReward();
    wallet::earnCoins(engine(), amount);
    // With no text bound, the coins are still paid.
    if (RandomMonets) RandomMonets->setText("x" + std::to_string(amount));
}

}  // namespace game
