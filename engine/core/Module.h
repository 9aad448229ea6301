// An engine subsystem (physics, input, audio, rendering…) that takes part in every frame.
#pragma once

namespace vox {

class Engine;

class Module {
public:
    virtual ~Module() = default;
    // Frame step 1: window events, injected input, microphone data.
    virtual void frameBegin(Engine&) {}
    // After the behaviours' fixed step: the physics step and its contact events.
    virtual void fixedStep(Engine&) {}
    // After every behaviour's per-frame call.
    virtual void afterFrame(Engine&) {}
    // Frame step 7: the audio mix and the render.
    virtual void frameEnd(Engine&) {}
    // Around a scene change: before the old objects go, after the new ones entered.
    virtual void sceneUnloading(Engine&) {}
    virtual void sceneEntered(Engine&) {}
};

}  // namespace vox
