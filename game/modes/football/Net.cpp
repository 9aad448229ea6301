// A goal's net.
#include "game/modes/football/Net.h"

#include "engine/core/Object.h"
#include "engine/physics/Body.h"

namespace game {

// A ball arriving at velocity {9, 4} goes on at {3, 4}; contacts with objects of other tags are
// ignored.
void Net::onCollisionBegin(const vox::Contact& c) {
    if (c.otherTag != "Ball") return;
    if (vox::Object* ball = c.other.get())
        if (vox::Body* body = ball->get<vox::Body>()) {
            vox::Vec2 v = body->velocity();
            body->setVelocity({v.x / 3, v.y});
        }
}

}  // namespace game
