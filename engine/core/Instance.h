// The two ways a scene object makes itself the one instance of its kind.
//  - Newest wins: every new object takes the instance (most scene components).
//  - First keeps it: a later copy finds it taken and removes its own component or destroys its
//    own object, so the first one survives.
// The instance is a Ref, so it reads empty once its object is gone.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace vox {

template <class T>
void takeInstance(Ref<T>& slot, T* self) {
    slot = self;
}

// True when `self` holds the instance (it was free or already ours).
template <class T>
bool keepFirstInstance(Ref<T>& slot, T* self) {
    if (T* held = slot.get(); held && held != self) return false;
    slot = self;
    return true;
}

// First keeps it; a later copy removes its own component. Returns whether self is the instance.
template <class T>
bool keepFirstOrRemoveSelf(Ref<T>& slot, T* self) {
    if (keepFirstInstance(slot, self)) return true;
    self->object().remove(self);
    return false;
}

// First keeps it; a later copy destroys its own object. Returns whether self is the instance.
template <class T>
bool keepFirstOrDestroyObject(Ref<T>& slot, T* self) {
    if (keepFirstInstance(slot, self)) return true;
    self->object().world().destroy(&self->object());
    return false;
}

}  // namespace vox
