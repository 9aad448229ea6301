// One place that lists each subsystem's registration.
#include "game/GameTypes.h"

#include "game/shell/MenuTypes.h"
#include "game/shell/ShellTypes.h"

namespace game {

void registerGameTypes() {
    registerShellTypes();
    registerMenuTypes();
}

void startGame(vox::Engine& engine, const vox::Options& options) {
    (void)engine;
    (void)options;
}

}  // namespace game
