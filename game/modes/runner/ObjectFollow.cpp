// The sideways camera glide.
#include "game/modes/runner/ObjectFollow.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

namespace {
constexpr float kHeight = 0;
constexpr float kDepth = -10;
}  // namespace

void ObjectFollow::visitFields(vox::FieldVisitor& v) {
    v.field("target", target);
    v.field("smoothing", smoothing, vox::FieldRange{0, 1e6});
    v.field("offset", offset);
}

void ObjectFollow::onStart() {
    vox::Object* t = target.get();
    if (!t) {
        vox::log::warning("ObjectFollow on " + object().name() + ": nothing to follow");
        return;
    }
    offset = object().position() - t->position();
}

void ObjectFollow::onFixedStep() {
    vox::Object* t = target.get();
    if (!t) return;
    const float wanted = t->position().x + offset.x;
    const float at = object().position().x;
    // The step's share of the way, as a linear interpolation does it: never past the target.
    const float share =
        std::clamp(smoothing * object().world().time().fixedDeltaTime(), 0.0f, 1.0f);
    object().setPosition({at + (wanted - at) * share, kHeight, kDepth});
}

}  // namespace game
