// The hit effect's removal.
#include "game/modes/football/DestroyEffect.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void DestroyEffect::DestroyObj() {
    object().world().destroy(&object());
}

}  // namespace game
