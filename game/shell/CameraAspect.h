// Holds the world camera at an aspect of 1.6, whatever the screen: the scenes are laid out for
// it, and wider screens get bands at the sides instead of seeing past the edges.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CameraAspect : public vox::Behaviour {
  public:
    static constexpr float kAspect = 1.6f;

    void onStart() override;
};

}  // namespace game
