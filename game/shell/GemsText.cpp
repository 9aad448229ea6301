// The gem counter.
#include "game/shell/GemsText.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "game/shell/Wallet.h"

namespace game {

int32_t GemsText::Gems(vox::Engine& engine) {
    return wallet::gems(engine);
}

void GemsText::visitFields(vox::FieldVisitor& v) {
    v.field("GemsTexts", GemsTexts);
}

void GemsText::onStart() {
    // The counter's own Text; a designer's reference stays when the object has none.
    if (auto* own = object().get<vox::Text>()) GemsTexts = own;
}

void GemsText::onFrame() {
    if (vox::Text* t = GemsTexts.get()) t->setText(std::to_string(Gems(engine())));
}

}  // namespace game
