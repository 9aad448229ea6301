// Skin ownership on the skin screen: which of the 21 skins the player owns, a lock marker over
// every skin not owned yet, the purchase of skin 7 for 222 gems, and the skins the pass track
// and the boxes grant. Ownership is only shown here; the skin the character wears is SelectSkin's.
//
// Skin N is owned exactly when its mark (kept under " LockSkinN", with a leading blank) holds N;
// any other number, 0 on a fresh install included, means locked. " BuyButton" holds 2 once skin 7
// has been bought.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class StoredBatch;

class unLockCharacter : public vox::Behaviour {
  public:
    static constexpr int kSkins = 21;
    static constexpr int kBoughtSkin = 7;  // the one skin sold for gems
    static constexpr int32_t kPrice = 222;
    static constexpr float kNoCoinsSeconds = 1.7f;

    // The newest skin screen, for what grants skins from elsewhere in the menu (box rewards).
    inline static vox::Ref<unLockCharacter> _instance;

    // Lock1 … Lock21: the lock marker of skin N, shown while skin N is locked.
    std::array<vox::ObjectHandle, kSkins> Lock;
    vox::ObjectHandle BuyBth;   // the buy control of skin 7, shown until it is bought
    vox::ObjectHandle NoCoins;  // "not enough gems"
    vox::ObjectHandle BoxDrop;  // the reveal panel of a skin bought or granted
    vox::ObjectHandle unLock7;  // the reveal of skin 7
    vox::ObjectHandle unLock8;  // the reveal of skin 8 (passskinguve)
    vox::ObjectHandle unLock9;  // the reveal of skin 20 (passskingiveMorvash)

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Select1Skin … Select21Skin: skin N unlocked for free, but for skin 7, which is bought.
    void selectNumbered(int n);
    // The pass grants: skin 8, and skin 20 (the pass track's last reward).
    void passskinguve();
    void passskingiveMorvash();
    void CloseNoCoin();

    // Grants that are part of a larger change (a claim, a box's reward): the mark goes into
    // `batch`, to be written with the rest of it.
    void passskingiveMorvash(StoredBatch& batch);
    void unlock(int n, StoredBatch& batch);

    // Skin n (1 … 21) is owned.
    bool unlocked(int n) const;
    int32_t lockSkin(int n) const { return LockSkin[size_t(n - 1)]; }
    int32_t buyButton() const { return BuyButton; }

    // " LockSkinN": the key of skin n's mark.
    static std::string_view lockKey(int n);

  private:
    void unlock(int n);
    void buySkin7();

    std::array<int32_t, kSkins> LockSkin{};  // LockSkin1 … LockSkin21
    int32_t BuyButton = 1;
};

}  // namespace game
