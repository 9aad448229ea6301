// One place that lists each subsystem's registration.
#include "game/GameTypes.h"

namespace game {

void registerGameTypes() {}

void startGame(vox::Engine& engine, const vox::Options& options) {
    (void)engine;
    (void)options;
}

}  // namespace game
