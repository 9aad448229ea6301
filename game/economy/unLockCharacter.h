// Skin ownership on the skin screen: which of the catalogue's skins (21 shipped) the player owns,
// a lock marker over every skin not owned yet, the purchase of the skin sold for gems (skin 7, at
// the catalogue's price, 222), and the skins the pass track and the boxes grant. Ownership is only
// shown here; the skin the character wears is SelectSkin's.
//
// Skin N is owned exactly when its mark (kept under " LockSkinN", with a leading blank) holds N;
// any other number, 0 on a fresh install included, means locked. " BuyButton" holds 2 once the
// skin sold for gems has been bought.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace vox {
class Engine;
}

namespace game {

class StoredBatch;

class unLockCharacter : public vox::Behaviour {
  public:
    static constexpr float kNoCoinsSeconds = 1.7f;
    static constexpr int kPassSkin = 8;  // what passskinguve grants

    explicit unLockCharacter(vox::Engine& engine);

    // The newest skin screen, for what grants skins from elsewhere in the menu (box rewards).
    inline static vox::Ref<unLockCharacter> _instance;

    // Lock1 … LockN: the lock marker of skin N, shown while skin N is locked.
    std::vector<vox::ObjectHandle> Lock;
    vox::ObjectHandle BuyBth;   // the buy control of the skin sold for gems, until it is bought
    vox::ObjectHandle NoCoins;  // "not enough gems"
    vox::ObjectHandle BoxDrop;  // the reveal panel of a skin bought or granted
    vox::ObjectHandle unLock7;  // the reveal of skin 7
    vox::ObjectHandle unLock8;  // the reveal of skin 8 (passskinguve)
    vox::ObjectHandle unLock9;  // the reveal of skin 20 (passskingiveMorvash)

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Select1Skin … SelectNSkin: skin N unlocked for free, but for the skin sold for gems.
    void selectNumbered(int n);
    // The pass grants: skin 8, and the pass track's last reward (skin 20).
    void passskinguve();
    void passskingiveMorvash();
    void CloseNoCoin();

    // Grants that are part of a larger change (a claim, a box's reward): the mark goes into
    // `batch`, to be written with the rest of it.
    void passskingiveMorvash(StoredBatch& batch);
    void unlock(int n, StoredBatch& batch);

    // Skin n (1 … the catalogue's count) is owned.
    bool unlocked(int n) const;
    int32_t lockSkin(int n) const { return LockSkin.at(size_t(n - 1)); }
    int skins() const { return int(LockSkin.size()); }
    int32_t buyButton() const { return BuyButton; }

    // " LockSkinN": the key of skin n's mark.
    static std::string_view lockKey(int n);

  private:
    void unlock(int n);
    void buy(int n);

    std::vector<int32_t> LockSkin;  // LockSkin1 … LockSkinN
    int32_t BuyButton = 1;
};

}  // namespace game
