// The skate mode's pause button, a sprite pressed through its collider. It shrinks a little while
// held; let go, it stops the game (time scale 0, the `play` sprite) or lets it go on at normal
// speed (time scale 1, the `pause` sprite). The speed-up gained so far is not brought back. The
// back key does the same as a press.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/BackStep.h"

namespace game {

class Pause : public vox::Behaviour, public BackStep {
  public:
    // Shown while the game runs, and while it is paused.
    std::string pause;
    std::string play;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onPressBegin() override;
    void onPressEnd() override;

    vox::Object* backTarget() override { return &object(); }
    void back() override { toggle(); }

  private:
    void toggle();
    vox::Ref<vox::SpriteRenderer> sp;
};

}  // namespace game
