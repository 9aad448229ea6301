// An event a widget raises (click, press, release, value-changed, end-edit): first the
// operations the scene file bound to it, then listeners the game's code added. A listener
// belongs to a component and is skipped once that component is gone.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace vox {

class Component;

class WidgetEvent {
  public:
    EventBindings bindings;  // from the scene file

    void listen(const Component& owner, std::function<void(const OpArg&)> fn);
    void clearListeners() { listeners_.clear(); }
    void raise(const OpArg& value = {}) const;
    bool empty() const { return bindings.empty() && listeners_.empty(); }

  private:
    struct Listener {
        ObjectHandle object;
        uint64_t serial;
        std::function<void(const OpArg&)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace vox
