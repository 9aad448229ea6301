// A cloud drifting left across the sky. Once it has left the view it hides and jumps to
// x = 10.5, beyond the right edge, and drifts in again; it jumps only once until it is seen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class CloudMove : public vox::Behaviour {
  public:
    static constexpr float kReenterX = 10.5f;

    float speedMove = 0.5f;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;

    bool ResetPos() const { return resetPos; }

  private:
    vox::Ref<vox::SpriteRenderer> spriteRenderer;
    bool resetPos = false;
};

}  // namespace game
