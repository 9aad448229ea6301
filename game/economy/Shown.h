// Showing and hiding a designer's object that may be unset or gone: nothing happens then.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

inline void show(const vox::ObjectHandle& h, bool on) {
    if (vox::Object* o = h.get()) o->setActive(on);
}

}  // namespace game
