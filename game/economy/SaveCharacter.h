// The stored character number ("CurrentCharacter", 1 when nothing was stored), read into
// CurrentCharacter before the first frame. Nothing in the game writes it yet.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace vox {
class Engine;
}

namespace game {

class SaveCharacter : public vox::Behaviour {
  public:
    // Kept for the whole run of the app (one per engine).
    static int32_t& CurrentCharacter(vox::Engine& engine);

    void onStart() override;
};

}  // namespace game
