// --frame-report FILE: what each frame cost, scene by scene, written as JSON at the end of the
// run. A frame's time is its whole work (input, update, drawing, and in a window handing the
// picture to the display), without the wait that keeps the loop at its frame rate.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Error.h"

namespace vox {

class FrameReport {
  public:
    static constexpr double kLongFrameMs = 20;

    // Where a window frame's time went, as far as the window knows it: drawing the frame and
    // handing it to the display (the rest of the work is the frame's logic), and whether it was
    // held back (the window went on showing the frame before).
    struct Phases {
        double drawMs = 0;
        double presentMs = 0;
        bool held = false;
    };

    // One frame of `scene` (the scene it showed): its work, the time since the last frame began
    // (0 for the first) and when it began, in seconds since the run began; in a window, the
    // pixels its draws painted, in screens (the window's canvas; negative: not known), and its
    // phases.
    void add(const std::string& scene, double workMs, double intervalMs, double atS,
             double screensPainted = -1, const Phases* phases = nullptr);
    // The report, one entry per visit of a scene in the order shown:
    //   {"frames": N, "peakMemoryMiB": M, "scenes": [{"scene": "Menu", "startS": 3.2,
    //    "frames": 600, "medianMs", "p99Ms", "worstMs", "firstMs", "fps", "over20ms": 2,
    //    "paintedScreens": {"median", "p99", "worst"} (in a window),
    //    "longFrames": [{"frame": 12, "ms", "logicMs", "drawMs", "presentMs", "held"}, ...]
    //    (the frames over 20 ms, with their phases, in a window),
    //    "frameMs": [every frame's work, in order]}, ...]}
    // `fps` counts frames begun a second (0 headless); `peakMemoryMiB` is the process's peak
    // resident memory (0 where the system does not say).
    std::string json() const;
    // Writes json() to `path`; false with `error` set when it cannot be written.
    Status write(const std::string& path) const;

  private:
    struct Visit {
        std::string scene;
        double startS = 0;
        std::vector<double> work, interval, screens;
        std::vector<std::pair<size_t, Phases>> long_;  // frame index in the visit, its phases
    };
    std::vector<Visit> visits_;
};

// The process's peak resident memory in MiB (VmHWM; 0 where the system does not say).
double peakMemoryMiB();

}  // namespace vox
