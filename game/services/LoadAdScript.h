// Preloads the four placements before the first frame, so the first advert of a scene is ready
// when it is asked for.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LoadAdScript : public vox::Behaviour {
  public:
    void onStart() override;
};

}  // namespace game
