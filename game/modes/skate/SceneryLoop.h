// Keeps a piece of drifting scenery coming round: once the object has passed `leftEdge` it moves
// `span` units to the right, so a few copies of a skyline or a cloud fill an endless run.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SceneryLoop : public vox::Behaviour {
  public:
    float leftEdge = -12;
    float span = 24;

    void visitFields(vox::FieldVisitor& v) override;
    void onLateFrame() override;
};

}  // namespace game
