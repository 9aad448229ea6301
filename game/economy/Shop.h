// The shop panel: two loot boxes for gems and three gem packs for coins, at the catalogue's prices
// (content/catalogue.json: "boxes", "gemPacks"). A box also gives its pass points (5) and counts in the records panel, and then waits on the screen to be opened (see
// BoxOpening); a pack plays the purchase sound. A balance below the price shows the NoCoins panel
// for 1.7 s and changes nothing. Every purchase writes its price and what it bought in one store
// transaction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/shell/BackStep.h"

namespace game {

class Shop : public vox::Behaviour, public BackStep {
  public:
    static constexpr float kNoCoinsSeconds = 1.7f;

    vox::ObjectHandle ShopMenu;
    vox::ObjectHandle Box1Tap;  // box 1, shown once it is bought
    vox::ObjectHandle Box2Tap;  // box 2
    vox::ObjectHandle NoCoins;
    vox::Ref<vox::SoundSource> myFx;
    std::string clickFx;  // the purchase sound

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;

    void BuyBox1();  // the first box
    void BuyBox2();  // the big box
    void Buy30Gems();
    void Buy222Gems();
    void Buy444Gems();
    void OpenShopMenu();
    void CloseShopMenu();
    void CloseNoCoin();

    // The back key closes the open shop.
    vox::Object* backTarget() override;
    void back() override { CloseShopMenu(); }

  private:
    // The goods the catalogue lists under the operation's name.
    void buyBox(std::string_view op, std::string_view order, const vox::ObjectHandle& box);
    void buyGems(std::string_view op);
    // Shows the panel when `balance` is below `price`; whether it did.
    bool refused(int32_t balance, int32_t price);
};

}  // namespace game
