// The mode buttons of the main menu: each loads its mode's scene. A mode whose scene is not in
// the game yet logs "scene not found" and the menu stays as it is.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Menu : public vox::Behaviour {
  public:
    void LoadGame();
    void LoadGameScene();
    void LoadFootBall();
    void LoadSkateGame();
};

}  // namespace game
