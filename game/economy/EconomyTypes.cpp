// The skins, avatars, shop, boxes and pass track, under the names the scenes use.
#include "game/economy/EconomyTypes.h"

#include "engine/core/Operations.h"
#include "game/economy/AvatrsManager.h"
#include "game/economy/ModelYaw.h"
#include "game/economy/MyCharacters.h"
#include "game/economy/RotateCharacterMenu.h"
#include "game/economy/RotateTest2.h"
#include "game/economy/SaveCharacter.h"
#include "game/economy/SelectSkin.h"
#include "game/economy/TutorShally.h"
#include "game/economy/unLockCharacter.h"

namespace game {

void registerEconomyTypes() {
    auto& r = vox::TypeRegistry::instance();
    r.add<unLockCharacter>("unLockCharacter")
        .family("Select{}Skin", 1, unLockCharacter::kSkins, &unLockCharacter::selectNumbered)
        .op("passskinguve", &unLockCharacter::passskinguve)
        .op("passskingiveMorvash", &unLockCharacter::passskingiveMorvash)
        .op("CloseNoCoin", &unLockCharacter::CloseNoCoin);
    r.add<SelectSkin>("SelectSkin")
        .family("Select{}Skin", 1, SelectSkin::kSkins, &SelectSkin::selectNumbered);
    r.add<TutorShally>("TutorShally").op("Select1Skin", &TutorShally::Select1Skin);
    r.add<MyCharacters>("MyCharacters")
        .op("Character1", &MyCharacters::Character1)
        .op("Character2", &MyCharacters::Character2);
    r.add<SaveCharacter>("SaveCharacter");
    r.add<ModelYaw>("ModelYaw");
    r.add<RotateCharacterMenu>("RotateCharacterMenu");
    r.add<RotateTest2>("RotateTest2");
    r.add<AvatrsManager>("AvatrsManager")
        .family("Select{}Skin", 1, AvatrsManager::kAvatars, &AvatrsManager::selectNumbered);
}

}  // namespace game
