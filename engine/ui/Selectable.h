// A widget the player works (a button, slider, dropdown or text field). It takes presses, and
// can be made non-interactable: it then still blocks presses but does nothing with them.
#pragma once

#include "engine/ui/Widget.h"

namespace vox {

class Selectable : public Widget {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksPointer() const override { return true; }
    bool interactive() const override { return true; }

  protected:
    bool interactable_ = true;
};

}  // namespace vox
