// The animation module: keeps the animation library of the content folder and, each frame, moves
// every animator on and poses its object for drawing (frameEnd), then takes the pose off again
// before the next frame's code runs (frameBegin). It must come before the renderer among the
// modules, so that the frame is drawn posed.
#pragma once

#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Module.h"

namespace vox {

class Animator;
class Engine;

class AnimationModule final : public Module {
  public:
    explicit AnimationModule(Engine& engine);
    ~AnimationModule() override;

    const AnimationLibrary& library() const { return library_; }

    void frameBegin(Engine& engine) override;
    void frameEnd(Engine& engine) override;

    // Called by Animator.
    void add(Animator& a);
    void remove(Animator& a);

  private:
    AnimationLibrary library_;
    std::vector<Animator*> animators_;  // by serial, so they pose in a fixed order
};

}  // namespace vox
