// One place that lists each subsystem's registration.
#include "game/GameTypes.h"

#include "game/voice/VoiceTypes.h"

namespace game {

void registerGameTypes() { registerVoiceTypes(); }

void startGame(vox::Engine& engine, const vox::Options& options) {
    (void)engine;
    (void)options;
}

}  // namespace game
