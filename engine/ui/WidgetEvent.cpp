// Raising widget events.
#include "engine/ui/WidgetEvent.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vox {

void WidgetEvent::listen(const Component& owner, std::function<void(const OpArg&)> fn) {
    listeners_.push_back({owner.objectHandle(), owner.serial(), std::move(fn)});
}

void WidgetEvent::raise(const OpArg& value) const {
    bindings.raise(value);
    // Copy: a listener may add listeners or remove the widget.
    std::vector<Listener> copy = listeners_;
    for (const Listener& l : copy) {
        Object* o = l.object.get();
        if (o && o->owns(l.serial)) l.fn(value);
    }
}

}  // namespace vox
