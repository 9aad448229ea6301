// The accelerating scenery mover.
#include "game/modes/skate/SpeedSkate.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

// Pushes a 3D body along its object's backward direction at a growing speed. Start looks the body
// up once, and each frame raises `speed` and sets the whole velocity again.
void SpeedSkate::visitFields(vox::FieldVisitor& v) {
    v.field("speed", speed);
    v.field("acceleration", acceleration);
}

void SpeedSkate::onStart() {
    rb = object().get<vox::Mover3D>();
    if (vox::Mover3D* body = rb.get()) body->setVelocity(body->back() * speed);
}

void SpeedSkate::onFrame() {
    // Scaled by frame time, so the gain does not depend on the frame rate: an acceleration of 2
    // adds 1 over half a second.
    speed += object().world().time().deltaTime() * acceleration;
    if (vox::Mover3D* body = rb.get()) body->setVelocity(body->back() * speed);
}

}  // namespace game
