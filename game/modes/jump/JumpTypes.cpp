// Every behaviour of the voice jump mode, under the names its scenes use.
#include "game/modes/jump/JumpTypes.h"

#include "engine/core/Operations.h"
#include "game/modes/jump/CameraFollow.h"
#include "game/modes/jump/DisablePlatForm.h"
#include "game/modes/jump/PlatformSpawner.h"
#include "game/modes/jump/SimpleCameraShake.h"

namespace game {

void registerJumpTypes() {
    auto& r = vox::TypeRegistry::instance();
    r.add<PlatformSpawner>("PlatformSpawner");
    r.add<CameraFollow>("CameraFollow");
    r.add<DisablePlatForm>("DisablePlatForm");
    r.add<SimpleCameraShake>("SimpleCameraShake")
        .op("StartShake", &SimpleCameraShake::StartShake)
        .routine("Shake", &SimpleCameraShake::Shake);
}

}  // namespace game
