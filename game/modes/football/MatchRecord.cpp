// The running engine's football record.
#include "game/modes/football/MatchRecord.h"

#include "engine/runtime/Engine.h"

namespace game {

MatchRecord& matchRecord(vox::Engine& engine) {
    return engine.appState<MatchRecord>();
}

}  // namespace game
