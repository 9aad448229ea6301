// The one collider picker.
#include "engine/input/PressTargets.h"

namespace vox {

namespace {
ColliderPicker& picker() {
    static ColliderPicker p;
    return p;
}
}  // namespace

void setColliderPicker(ColliderPicker p) { picker() = std::move(p); }
const ColliderPicker& colliderPicker() { return picker(); }

}  // namespace vox
