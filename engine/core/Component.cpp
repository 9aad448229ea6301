// Component state shared by every kind, and the behaviour's routine and delayed-call helpers.
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/World.h"

namespace vox {

ObjectHandle Component::objectHandle() const { return object_ ? object_->handle() : ObjectHandle{}; }

Engine& Component::engine() const { return object_->world().engine(); }

const char* Component::typeName() const { return type_ ? type_->name.c_str() : "Component"; }

void Component::setEnabled(bool on) {
    // Only a real change gets past here, so the world is not told twice; a removed component can
    // no longer be switched.
    if (enabled_ == on || removed_) return;
    // Set before the world is told, so isActiveAndEnabled() already gives the new answer during
    // that call. An unattached component just keeps the flag.
    enabled_ = on;
    if (object_) object_->world().componentEnabledChanged(*this, on);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && object_ && object_->activeInHierarchy();
}

void Behaviour::startRoutine(Routine routine, std::string_view name) {
    if (!routine.valid()) return;
    if (!object().activeInHierarchy()) {
        // An inactive object runs nothing; the routine is dropped.
        log::warning("routine not started on inactive object " + object().name());
        return;
    }
    object().world().startRoutine(*this, std::move(routine), name);
}

bool Behaviour::startRoutine(std::string_view name) {
    const TypeInfo* t = type();
    // Without a type there is no table to search, so the iterator is a placeholder; the next line
    // must test t before it compares.
    auto it = t ? t->routines.find(name) : decltype(t->routines.end()){};
    if (!t || it == t->routines.end()) {
        log::error(std::string("no routine ") + std::string(name) + " on " + typeName());
        return false;
    }
    // The registered entry makes a routine bound to this behaviour. The result says only that the
    // name was found: on an inactive object the routine is dropped and this still returns true.
    startRoutine(it->second(*this), name);
    return true;
}

void Behaviour::stopRoutine(std::string_view name) {
    // An empty name is ignored here, so it cannot be used to stop everything; stopAllRoutines()
    // does that.
    if (!name.empty()) object().world().stopRoutines(*this, name);
}

void Behaviour::stopAllRoutines() { object().world().stopRoutines(*this); }

void Behaviour::invoke(std::string_view op, float seconds) { object().world().invoke(*this, op, seconds); }

void Behaviour::cancelInvoke(std::string_view op) { object().world().cancelInvoke(*this, op); }

bool Behaviour::isInvoking(std::string_view op) const { return object().world().isInvoking(*this, op); }

}  // namespace vox
