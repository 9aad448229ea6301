// The skins, avatars, shop, boxes and pass track, under the names the scenes use.
#include "game/economy/EconomyTypes.h"

#include "engine/core/Operations.h"
#include "game/economy/AvatrsManager.h"
#include "game/economy/BoxOpening.h"
#include "game/economy/Catalogue.h"
#include "game/economy/ClaimButton.h"
#include "game/economy/DropReward.h"
#include "game/economy/ModelYaw.h"
#include "game/economy/MyCharacters.h"
#include "game/economy/PriceLabel.h"
#include "game/economy/RandomDropBigBox.h"
#include "game/economy/RandomDropBox.h"
#include "game/economy/RotateCharacterMenu.h"
#include "game/economy/RotateTest2.h"
#include "game/economy/SaveCharacter.h"
#include "game/economy/SelectSkin.h"
#include "game/economy/Shop.h"
#include "game/economy/TutorShally.h"
#include "game/economy/betarimem.h"
#include "game/economy/unLockCharacter.h"
#include "game/economy/unLockPassItem.h"

namespace game {

namespace {
// Registers the economy behaviours under text names, by which scenes refer to a type and call its
// operations. An op binds one name to one method, while a family binds a numbered series of names
// to one method that receives the number. skinCount() gives the skin families their upper end from
// the catalogue of the component's own engine, so those series grow with the catalogue. The
// strings stand apart from the C++ names: a method can be renamed freely, but a changed string no
// longer matches the scenes that use it.
int skinCount(const vox::Component& c) {
    return Catalogue::current(c.engine()).skinCount();
}
}  // namespace

void registerEconomyTypes() {
    checkCatalogueOnRead();
    auto& r = vox::TypeRegistry::instance();
    // With 21 skins, Select1Skin to Select21Skin reach selectNumbered() as 1 to 21. Here the
    // number unlocks the skin, or buys it when the catalogue sells it for gems.
    r.add<unLockCharacter>("unLockCharacter")
        .family("Select{}Skin", 1, &skinCount, &unLockCharacter::selectNumbered)
        .op("passskinguve", &unLockCharacter::passskinguve)
        .op("passskingiveMorvash", &unLockCharacter::passskingiveMorvash)
        .op("CloseNoCoin", &unLockCharacter::CloseNoCoin);
    // Shares its operation names with unLockCharacter, so the component addressed decides whether
    // Select7Skin takes skin 7 or wears it.
    r.add<SelectSkin>("SelectSkin")
        .family("Select{}Skin", 1, &skinCount, &SelectSkin::selectNumbered);
    // This Select1Skin marks the hint as seen and selects no skin; TutorShally::onStart() passes
    // the same name to invoke().
    r.add<TutorShally>("TutorShally").op("Select1Skin", &TutorShally::Select1Skin);
    r.add<MyCharacters>("MyCharacters")
        .op("Character1", &MyCharacters::Character1)
        .op("Character2", &MyCharacters::Character2);
    r.add<SaveCharacter>("SaveCharacter");
    r.add<ModelYaw>("ModelYaw");
    r.add<RotateCharacterMenu>("RotateCharacterMenu");
    r.add<RotateTest2>("RotateTest2");
    // Unlike the skin families, this one ends at a constant, so the catalogue does not change its
    // length.
    r.add<AvatrsManager>("AvatrsManager")
        .family("Select{}Skin", 1, AvatrsManager::kAvatars, &AvatrsManager::selectNumbered);

    // Shop::refused() hands the string CloseNoCoin to invoke(), so change the name in both places
    // together.
    r.add<Shop>("Shop")
        .op("BuyBox1", &Shop::BuyBox1)
        .op("BuyBox2", &Shop::BuyBox2)
        .op("Buy30Gems", &Shop::Buy30Gems)
        .op("Buy222Gems", &Shop::Buy222Gems)
        .op("Buy444Gems", &Shop::Buy444Gems)
        .op("OpenShopMenu", &Shop::OpenShopMenu)
        .op("CloseShopMenu", &Shop::CloseShopMenu)
        .op("CloseNoCoin", &Shop::CloseNoCoin);
    // Both box types inherit ActivateRandomObject from RewardDraw and differ only in the type name
    // registered.
    r.add<RandomDropBox>("RandomDropBox")
        .op("ActivateRandomObject", &RandomDropBox::ActivateRandomObject);
    r.add<RandomDropBigBox>("RandomDropBigBox")
        .op("ActivateRandomObject", &RandomDropBigBox::ActivateRandomObject);
    r.add<DropReward>("DropReward");
    r.add<PriceLabel>("PriceLabel");
    r.add<BoxOpening>("BoxOpening")
        .op("Open", &BoxOpening::Open)
        .op("Reveal", &BoxOpening::Reveal)
        .op("Take", &BoxOpening::Take);
    r.add<unLockPassItem>("unLockPassItem")
        .family("coin{}", 1, 5, &unLockPassItem::coin)
        .family("gems{}", 1, 4, &unLockPassItem::gems)
        .op("SkinPass", &unLockPassItem::SkinPass);
    r.add<betarimem>("betarimem").op("Close", &betarimem::Close).op("NoClose", &betarimem::NoClose);
    r.add<ClaimButton>("ClaimButton");
}

}  // namespace game
