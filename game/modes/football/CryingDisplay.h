// The tears of a footballer: the objects of its crying display follow the animator's "Cry" —
// shown when the crying starts, hidden when it stops — and StopCry hides them at once.
#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace vox {
class Animator;
}

namespace game {

class CryingDisplay {
  public:
    // Called every frame: shows or hides the objects when "Cry" changes.
    void follow(const vox::Animator* anim, int cryHash, const std::vector<vox::ObjectHandle>& objs);
    // Hides the objects, last one first.
    static void hide(const std::vector<vox::ObjectHandle>& objs);

  private:
    bool crying_ = false;
};

}  // namespace game
