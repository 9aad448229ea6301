// The start screen: shows the title for a moment, then moves on to the loading screen.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Important : public vox::Behaviour {
  public:
    static constexpr float kShowSeconds = 3;

    void onStart() override;
    // Loads the loading screen; reached by the delayed call set up on start.
    void LoadMenu();
};

}  // namespace game
