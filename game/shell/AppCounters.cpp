// The running engine's counters.
#include "game/shell/AppCounters.h"

#include "engine/runtime/Engine.h"

namespace game {

AppCounters& appCounters(vox::Engine& engine) { return engine.appState<AppCounters>(); }

}  // namespace game
