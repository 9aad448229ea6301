// Turning the preview by touch.
#include "game/economy/RotateCharacterMenu.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/economy/ModelYaw.h"

namespace game {

// Feeds the sideways movement of the first touch to ModelYaw, ignoring further fingers; 50 pixels
// to the right give -50 * 0.1 = -5 degrees.
void RotateCharacterMenu::onFrame() {
    if (vox::Input::touchCount(engine()) < 1) return;
    touch = vox::Input::touch(engine(), 0);
    if (touch.phase != vox::TouchPhase::Moved) return;
    RotationY = {0, -touch.delta.x * rotateSpeedmodifier, 0};
    ModelYaw::of(object()).turn(RotationY.y);
}

}  // namespace game
