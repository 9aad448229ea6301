// The screen resolution request.
#include "game/shell/Scaller.h"

#include "engine/platform/Screen.h"

namespace game {

void Scaller::onCreate() {
    vox::Screen::setResolution(engine(), kWidth, kHeight, true);
}

}  // namespace game
