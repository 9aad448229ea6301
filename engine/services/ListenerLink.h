// How a service keeps hold of a listener until it answers. Listeners are usually behaviours, and
// a scene load can destroy them while an answer is on its way: a behaviour is held by handle and
// reads empty once it is gone, so a late answer is dropped instead of reaching freed memory.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace vox {

template <class L>
class ListenerLink {
  public:
    ListenerLink() = default;
    explicit ListenerLink(L* listener) {
        if (auto* c = dynamic_cast<Component*>(listener))
            component_ = c;
        else
            plain_ = listener;
    }
    // The listener, or nullptr once its component is gone.
    L* get() const {
        if (plain_) return plain_;
        return dynamic_cast<L*>(component_.get());
    }

  private:
    Ref<Component> component_;
    L* plain_ = nullptr;
};

}  // namespace vox
