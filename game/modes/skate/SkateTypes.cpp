// Every behaviour of the skate mode, under the names its scene uses.
#include "game/modes/skate/SkateTypes.h"

#include "engine/core/Operations.h"
#include "game/modes/skate/CameraShake.h"
#include "game/modes/skate/GroundMove.h"
#include "game/modes/skate/OpenLevel.h"
#include "game/modes/skate/Pause.h"
#include "game/modes/skate/Player.h"
#include "game/modes/skate/SceneryLoop.h"
#include "game/modes/skate/ShowAdSkate.h"
#include "game/modes/skate/SpeedSkate.h"

namespace game {

// Binds each skate behaviour class to a text name in the shared type registry, and binds some of
// its methods to operation names. The strings are the contract: ShowAdSkate passes "Ad" to
// `invoke`, the same name it gets here, so a changed spelling has to change on both sides.
void registerSkateTypes() {
    auto& r = vox::TypeRegistry::instance();
    r.add<Player>("Player")
        .op("GoMenu", &Player::GoMenu)
        .op("CreateGround", &Player::CreateGround)
        .op("GameOver", &Player::GameOver)
        .routine("InfiniteLoop", &Player::InfiniteLoop);
    r.add<GroundMove>("GroundMove");
    r.add<SpeedSkate>("SpeedSkate");
    r.add<ShowAdSkate>("ShowAdSkate").op("Ad", &ShowAdSkate::Ad);
    r.add<CameraShake>("CameraShake").op("Shake", &CameraShake::Shake);
    r.add<Pause>("Pause");
    r.add<OpenLevel>("OpenLevel");
    r.add<SceneryLoop>("SceneryLoop");
}

}  // namespace game
