// The mode buttons of the main menu: each loads its mode's scene. A mode whose scene is not in
// the game yet logs "scene not found" and the menu stays as it is. The menu's screens are
// prepared ahead from its start, so that none costs a long frame when it first shows.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Menu : public vox::Behaviour {
  public:
    void onStart() override;
    void LoadGame();
    void LoadGameScene();
    void LoadFootBall();
    void LoadSkateGame();
};

}  // namespace game
