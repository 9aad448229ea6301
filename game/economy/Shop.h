// The shop panel: two loot boxes for gems and three gem packs for coins. A box also gives 5 pass
// points and counts in the records panel, and then waits on the screen to be opened (see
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
    static constexpr int32_t kBoxPoints = 5;

    vox::ObjectHandle ShopMenu;
    vox::ObjectHandle Box1Tap;  // box 1, shown once it is bought
    vox::ObjectHandle Box2Tap;  // box 2
    vox::ObjectHandle NoCoins;
    vox::Ref<vox::SoundSource> myFx;
    std::string clickFx;  // the purchase sound

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;

    void BuyBox1();     // 25 gems
    void BuyBox2();     // 50 gems
    void Buy30Gems();   // 200 coins
    void Buy222Gems();  // 500 coins
    void Buy444Gems();  // 888 coins
    void OpenShopMenu();
    void CloseShopMenu();
    void CloseNoCoin();

    // The back key closes the open shop.
    vox::Object* backTarget() override;
    void back() override { CloseShopMenu(); }

  private:
    void buyBox(int32_t price, std::string_view order, const vox::ObjectHandle& box);
    void buyGems(int32_t price, int32_t gems);
    // Shows the panel when `balance` is below `price`; whether it did.
    bool refused(int32_t balance, int32_t price);
};

}  // namespace game
