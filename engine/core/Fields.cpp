// Raising widget events through their bindings.
#include "engine/core/Fields.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace vox {

void EventBindings::raise(const OpArg& value) const {
    // Copy: an operation may change or destroy the widget that raised the event.
    std::vector<OpBinding> copy = bindings;
    for (const OpBinding& b : copy) {
        Object* o = b.target.get();
        if (!o) continue;
        Component* c = b.component.empty() ? findOperationTarget(*o, b.op) : o->getByTypeName(b.component);
        if (!c) {
            log::error("no operation " + b.op + " on object " + o->name());
            continue;
        }
        callOperation(*c, b.op, b.hasArg ? b.arg : value);
    }
}

}  // namespace vox
