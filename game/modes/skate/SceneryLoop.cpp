// Scenery that comes round again.
#include "game/modes/skate/SceneryLoop.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace game {

void SceneryLoop::visitFields(vox::FieldVisitor& v) {
    v.field("leftEdge", leftEdge);
    v.field("span", span, vox::FieldRange{0.01, 1e6});
}

void SceneryLoop::onLateFrame() {
    vox::Vec3 p = object().position();
    if (!(p.x < leftEdge)) return;
    // However far it went in one frame, it comes back on the right side of the edge.
    p.x += span * std::ceil((leftEdge - p.x) / span);
    object().setPosition(p);
}

}  // namespace game
