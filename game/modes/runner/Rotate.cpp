// The spinning decoration.
#include "game/modes/runner/Rotate.h"

#include <cmath>
#include <numbers>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

namespace {
// Keeps an accumulated angle small, so a decoration spinning for hours stays exact.
float wrap(float degrees) {
    // The remainder keeps its sign, so -370 becomes -10; whole turns dropped here change neither
    // the rotation nor the cosine.
    return std::fmod(degrees, 360.0f);
}
float cosDegrees(float degrees) {
    return std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
}
}  // namespace

void Rotate::visitFields(vox::FieldVisitor& v) {
    v.field("rotSpeed", rotSpeed);
    v.field("direction", direction);
}

void Rotate::onStart() {
    // Kept from before the first turn: scaling the current size instead would compound the
    // narrowing every frame.
    restScale_ = object().localScale();
    angles_.z = object().localRotation();
}

void Rotate::onFrame() {
    const float step = object().world().time().deltaTime() * rotSpeed;
    if (step == 0) return;
    const vox::Vec3 turn = direction * step;
    object().setLocalRotation(wrap(object().localRotation() + turn.z));
    angles_ = {wrap(angles_.x + turn.x), wrap(angles_.y + turn.y), object().localRotation()};
    // A turn about y narrows the width and one about x the height: 60 degrees about y halves the
    // width, and past 90 the negative cosine mirrors it.
    if (turn.x != 0 || turn.y != 0)
        object().setLocalScale({restScale_.x * cosDegrees(angles_.y),
                                restScale_.y * cosDegrees(angles_.x), restScale_.z});
}

}  // namespace game
