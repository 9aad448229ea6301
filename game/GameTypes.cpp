// One place that lists each subsystem's registration.
#include "game/GameTypes.h"

#include "game/shell/MenuTypes.h"

namespace game {

void registerGameTypes() { registerMenuTypes(); }

void startGame(vox::Engine& engine, const vox::Options& options) {
    (void)engine;
    (void)options;
}

}  // namespace game
