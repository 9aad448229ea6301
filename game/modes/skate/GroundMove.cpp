// Ground tiles sliding towards the skater.
#include "game/modes/skate/GroundMove.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/modes/skate/Player.h"

namespace game {

void GroundMove::onCreate() {
    // A tile made inside a step (the one its predecessor left in) starts with the next step;
    // one made outside the steps (with the scene, or at the start of a run) with the next too.
    const vox::Time& t = object().world().time();
    firstStep_ = t.fixedTime + (t.inFixedStep ? t.fixedDelta : 0);
}

void GroundMove::onFixedStep() {
    const vox::Time& t = object().world().time();
    const int64_t due = std::llround((t.fixedTime - firstStep_) / t.fixedDelta) + 1;
    // Steps that ran before this tile's first frame (a tile made mid-frame) are made up here.
    for (; moved_ < due && !replaced_; ++moved_) {
        float x = object().position().x - kStep;
        object().setPosition({x, 0, 0});
        if (x > kEndX) continue;
        // The destroy waits for the end of the frame: later steps of this frame must not ask
        // for another tile.
        replaced_ = true;
        if (Player* run = object().world().findComponent<Player>()) run->CreateGround();
        object().world().destroy(&object());
    }
}

}  // namespace game
