// The match ball: kicked upwards when it first appears; a header sparks the hit effect and its
// sound, the crossbar rings, and entering a goal's trigger reports the goal to the match
// controller (nothing counts while a goal is being shown). A goal by the player adds one to the
// "Gols" statistic, also after the final whistle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Body.h"

namespace game {

class Ball : public vox::Behaviour {
  public:
    // The push along the ball's own up direction when it first appears.
    static constexpr float kStartForce = 400;

    // The hit effect, copied at the ball on a header.
    vox::TemplateRef _effect;
    // The ball's own body (taken from its object when the designer leaves it empty).
    vox::Ref<vox::Body> rigid2D;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onCollisionBegin(const vox::Contact& c) override;
    void onTriggerBegin(const vox::Contact& c) override;
};

}  // namespace game
