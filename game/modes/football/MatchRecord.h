// What the football mode keeps about finished matches for the whole run of the app: the result
// of the last one (`GameController::Generator(engine())`) and how many have ended, so the reward display
// pays each finished match once. It belongs to the engine (see AppCounters.h).
#pragma once

namespace vox {
class Engine;
}

namespace game {

struct MatchRecord {
    // 0 no result yet, 1 lost, 2 draw, 3 won.
    int generator = 0;
    // Matches ended by the clock so far, and the last one whose reward was paid.
    int ended = 0;
    int paid = 0;
};

// An engine's record.
MatchRecord& matchRecord(vox::Engine& engine);

}  // namespace game
