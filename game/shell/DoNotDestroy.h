// Keeps its object alive across scene loads. Scenes are entered again and again (the menu after
// every mode), and each entry brings a fresh copy of the object; only the first copy is kept, so
// the survivors never pile up.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DoNotDestroy : public vox::Behaviour {
  public:
    void onCreate() override;
};

}  // namespace game
