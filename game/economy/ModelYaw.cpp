// The preview's turn.
#include "game/economy/ModelYaw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/economy/Shown.h"

namespace game {

namespace {
// Shows a turn about the vertical axis by scaling the model's width with the cosine of yaw_ and
// swapping the front and back views. turn() changes yaw_ and apply() draws it, working from the
// width that onStart recorded, so repeated turns don't shrink the model further.
constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr float kEdge = 0.04f;  // the narrowest the model gets, seen edge-on
}  // namespace

void ModelYaw::visitFields(vox::FieldVisitor& v) {
    v.field("model", model);
    v.field("front", front);
    v.field("back", back);
}

ModelYaw& ModelYaw::of(vox::Object& o) {
    if (auto* y = o.get<ModelYaw>()) return *y;
    return *o.add<ModelYaw>();
}

void ModelYaw::onStart() {
    vox::Object* m = model.get();
    if (!m) m = &object();
    width_ = m->localScale().x;
    started_ = true;
    apply();
}

bool ModelYaw::facingAway() const {
    return std::cos(yaw_ * kDegrees) < 0;
}

void ModelYaw::turn(float degrees) {
    if (!std::isfinite(degrees)) return;
    // fmod keeps the sign, hence the next step: 350 + 20 gives 10, while 10 - 30 gives -20 and
    // then 340.
    yaw_ = std::fmod(yaw_ + degrees, 360.0f);
    if (yaw_ < 0) yaw_ += 360.0f;
    apply();
}

void ModelYaw::apply() {
    // Before onStart the width is unknown, so an early turn is only remembered and drawn there.
    if (!started_) return;
    vox::Object* m = model.get();
    if (!m) m = &object();
    float c = std::cos(yaw_ * kDegrees);
    vox::Vec3 s = m->localScale();
    s.x = width_ * std::max(std::fabs(c), kEdge);
    m->setLocalScale(s);
    show(front, c >= 0);
    show(back, c < 0);
}

}  // namespace game
