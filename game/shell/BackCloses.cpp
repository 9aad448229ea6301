// Panels the back key hides.
#include "game/shell/BackCloses.h"

#include "engine/core/Object.h"

namespace game {

void BackCloses::back() {
    object().setActive(false);
}

}  // namespace game
