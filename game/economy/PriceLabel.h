// A price on screen, bound to where the code charges it: the Text of its object shows the
// catalogue's price of `goods` (a box or gem pack, by its operation: "BuyBox1", "Buy30Gems") or of
// skin `skin` (sold for gems), so a price is changed in content/catalogue.json alone. With `what`
// "gems" it shows what a gem pack gives instead.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class PriceLabel : public vox::Behaviour {
  public:
    std::string goods;
    int skin = 0;
    std::string what = "price";  // or "gems"

    void visitFields(vox::FieldVisitor& v) override;
    void onEnable() override;

    // The price shown: -1 when the catalogue has no such goods.
    int price() const;
};

}  // namespace game
