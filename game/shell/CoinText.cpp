// The coin counter.
#include "game/shell/CoinText.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "game/shell/Wallet.h"

namespace game {

int32_t CoinText::Coin(vox::Engine& engine) {
    return wallet::coins(engine);
}

void CoinText::visitFields(vox::FieldVisitor& v) {
    v.field("CoinTexts", CoinTexts);
}

void CoinText::onStart() {
    // The counter's own Text; a designer's reference stays when the object has none.
    if (auto* own = object().get<vox::Text>()) CoinTexts = own;
}

void CoinText::onFrame() {
    show();
}

void CoinText::AddCoins(int amount) {
    wallet::earnCoins(engine(), amount);
    show();
}

void CoinText::show() {
    if (vox::Text* t = CoinTexts.get()) t->setText(std::to_string(Coin(engine())));
}

}  // namespace game
