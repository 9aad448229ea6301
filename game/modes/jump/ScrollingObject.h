// A body that glides sideways at a constant speed from its first frame until the play-through
// ends, then stops for good.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/physics/Body.h"

namespace game {

class ScrollingObject : public vox::Behaviour {
  public:
    float scrollSpeed = -5;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

  private:
    vox::Ref<vox::Body> rb_;
};

}  // namespace game
