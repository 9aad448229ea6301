// Frame and game time. Scaled values follow the time scale; unscaled ones follow the clock.
#pragma once

#include <cstdint>

namespace vox {

struct Time {
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxDelta = 1.0 / 3.0;
    static constexpr int kMaxFixedStepsPerFrame = 64;
    // A measured frame clock jitters around the display's period: a step that divides the frame
    // may run up to a quarter step early (and the next one that much later), so such a frame
    // still gets its one step and the long-run rate stays exact.
    static constexpr double kWindowStepSlack = 0.25;

    double timeScale = 1.0;
    double fixedDelta = kFixedStep;
    double maxDelta = kMaxDelta;
    int targetFrameRate = 60;
    double stepSlack = 0;  // share of a step a fixed step may run early; 0 (headless) is exact

    double unscaledDelta = 0;  // this frame's clock time, clamped to maxDelta
    double delta = 0;          // scaled; inside a fixed step it reads the fixed step
    double time = 0;           // scaled game time
    double unscaledTime = 0;
    double fixedTime = 0;      // scaled time of the fixed steps taken so far
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    int fixedStepsThisFrame = 0;
    double accumulator = 0;

    // Frame time for game code: the fixed step inside fixed steps, the scaled frame time otherwise.
    float deltaTime() const { return float(inFixedStep ? fixedDelta : delta); }
    float fixedDeltaTime() const { return float(fixedDelta); }
};

}  // namespace vox
