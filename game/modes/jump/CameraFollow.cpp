// The sideways camera follow.
#include "game/modes/jump/CameraFollow.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

// The horizontal gap between camera and character is measured once at the start and applied again
// on each frame at normal speed, while the camera keeps its own y and z.
void CameraFollow::visitFields(vox::FieldVisitor& v) {
    v.field("offset", offset);
}

void CameraFollow::onStart() {
    vox::Object* p = object().world().find("PlayerSprite");
    if (!p) {
        vox::log::warning("CameraFollow: no object named PlayerSprite");
        return;
    }
    player = p->handle();
    // Replaces whatever offset the fields held. With the camera at 2 and the character at -3 it
    // becomes 5, so a character at 10 puts the camera at 15.
    offset = object().localPosition().x - p->localPosition().x;
}

void CameraFollow::onFrame() {
    // Paused (or slowed) means the view holds still, shake included.
    if (object().world().time().timeScale != 1.0) return;
    vox::Object* p = player.get();
    if (!p) return;
    vox::Vec3 at = object().localPosition();
    object().setLocalPosition({p->localPosition().x + offset, at.y, at.z});
}

}  // namespace game
