// Keeps the view beside the character: the camera moves sideways with it at the distance it
// started at, and stays where it is while the game runs at any speed but the normal one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class CameraFollow : public vox::Behaviour {
  public:
    // The object named "PlayerSprite", found before the first frame.
    vox::ObjectHandle player;
    // The view's x minus the character's x when the scene started.
    float offset = 0;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
