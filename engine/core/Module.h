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
    // Just before every behaviour's per-frame call, after the starts and fixed steps: pointer
    // presses and widget events, so what they call sees started behaviours.
    virtual void beforeFrame(Engine&) {}
    // After every behaviour's per-frame call.
    virtual void afterFrame(Engine&) {}
    // Frame step 7: the audio mix and the render.
    virtual void frameEnd(Engine&) {}
    // Around a scene change: before the old objects go, after the new ones entered.
    virtual void sceneUnloading(Engine&) {}
    virtual void sceneEntered(Engine&) {}
    // When a run of the program ends (not called by the test harness): outputs such as the
    // screenshot. False when one could not be written, so the program exits with an error.
    virtual bool runEnded(Engine&) { return true; }
};

}  // namespace vox
