// Prices on screen.
#include "game/economy/PriceLabel.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/economy/Catalogue.h"

namespace game {

// Shows a catalogue price in the object's Text: price() does the lookup and onEnable() writes the
// result. The lookup runs only on enabling, so a label that stays shown keeps its old number.
void PriceLabel::visitFields(vox::FieldVisitor& v) {
    v.field("goods", goods);
    v.field("skin", skin, vox::FieldRange{0, 1e6});
    v.field("what", what);
}

int PriceLabel::price() const {
    const Catalogue& c = Catalogue::current(engine());
    if (skin > 0) {
        const SkinEntry* s = c.skin(skin);
        // A skin not sold for gems gives -1, and goods is not tried once skin is set.
        return s && s->from == "gems" ? s->price : -1;
    }
    if (const BoxEntry* b = c.box(goods)) return b->price;
    if (const GemPackEntry* g = c.gemPack(goods)) return what == "gems" ? g->gems : g->price;
    return -1;
}

void PriceLabel::onEnable() {
    int p = price();
    // The text stays as it was; a price of 0 is valid and is shown.
    if (p < 0) {
        vox::log::warning("PriceLabel: the catalogue has no price for " +
                          (skin > 0 ? "skin " + std::to_string(skin) : "'" + goods + "'"));
        return;
    }
    if (auto* text = object().get<vox::Text>()) text->setText(std::to_string(p));
}

}  // namespace game
