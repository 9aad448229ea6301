// One place that lists each subsystem's registration.
#include "game/GameTypes.h"

#include "game/economy/EconomyTypes.h"
#include "game/modes/football/FootballTypes.h"
#include "game/modes/jump/JumpTypes.h"
#include "game/modes/runner/RunnerTypes.h"
#include "game/modes/skate/SkateTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/shell/MenuTypes.h"
#include "game/shell/ShellTypes.h"
#include "game/voice/VoiceTypes.h"

namespace game {

// Runs each game subsystem's registration function in a fixed order, from the shell to the menu,
// so callers need a single call. The fuzz setups make it after registerEngineTypes and before
// building a Harness, inside a static initialiser that runs once.
void registerGameTypes() {
    registerShellTypes();
    registerVoiceTypes();
    registerServicesTypes();
    registerEconomyTypes();
    registerJumpTypes();
    registerFootballTypes();
    registerRunnerTypes();
    registerSkateTypes();
    registerMenuTypes();
}

void startGame(vox::Engine& engine, const vox::Options& options) {
    (void)engine;
    (void)options;
}

}  // namespace game
