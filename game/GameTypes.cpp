// One place that lists each subsystem's registration.
#include "game/GameTypes.h"

#include "game/services/ServicesTypes.h"

namespace game {

void registerGameTypes() {
    registerServicesTypes();
}

void startGame(vox::Engine& engine, const vox::Options& options) {
    (void)engine;
    (void)options;
}

}  // namespace game
