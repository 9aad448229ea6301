// The hit effect's removal: its animation calls DestroyObj when it has played.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DestroyEffect : public vox::Behaviour {
  public:
    void DestroyObj();
};

}  // namespace game
