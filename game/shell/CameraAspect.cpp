// The fixed camera aspect.
#include "game/shell/CameraAspect.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace game {

void CameraAspect::onStart() {
    if (vox::Camera* camera = vox::Camera::main(object().world())) camera->setAspect(kAspect);
}

}  // namespace game
