// The shell's types.
#include "game/shell/ShellTypes.h"

#include "engine/core/Operations.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"
#include "game/shell/RecordAccount.h"

namespace game {

// Adds the wallet texts and the records panel to the type registry by name; of the three, only
// CoinText has an operation.
void registerShellTypes() {
    auto& r = vox::TypeRegistry::instance();
    r.add<CoinText>("CoinText").op("AddCoins", &CoinText::AddCoins);
    r.add<GemsText>("GemsText");
    r.add<RecordAccount>("RecordAccount");
}

}  // namespace game
