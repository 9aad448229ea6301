// A reward that comes out of a box: shown by the box's draw, it pays at once — coins, gems, or
// a skin (a skin the player owns already pays `duplicateCoins` instead) — and settles the box it
// came out of, all in one store transaction. It pays once each time it is shown.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class DropReward : public vox::Behaviour {
  public:
    int coins = 0;
    int gems = 0;
    int skin = 0;  // 1 … the catalogue's count; none when 0
    int duplicateCoins = 0;
    std::string order;        // the key of the boxes waiting to be opened that it settles
    vox::ObjectHandle fresh;  // shown when the skin is new to the player
    vox::ObjectHandle owned;  // shown when the player had it already

    void visitFields(vox::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

  private:
    void pay();
    bool paid_ = false;  // paid for this showing
};

}  // namespace game
