// A component that puts something into the world's draw pass (sprites, world text, particles).
// The renderer asks every active, enabled one each frame it draws.
#pragma once

#include "engine/core/Component.h"

namespace vox {

class DrawList;

class Renderable : public Component {
  public:
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    // Adds this frame's drawing in world units.
    virtual void collect(DrawList& list) = 0;

  protected:
    int sortingOrder_ = 0;
};

}  // namespace vox
