// The frame loop in a real window (measured frame time, target frame rate).
#pragma once

namespace vox {

class Engine;
class FrameReport;
struct Options;

// The progress store key that keeps full screen (1) or a window (0) across starts.
inline constexpr const char* kFullScreenKey = "FullScreen";

// Whether a window can be opened here (a display, or a video driver that needs none).
bool windowAvailable();
// Opens the window and runs frames until quit (or the --frames / --seconds limit). Returns the
// program's exit code: 0, or 3 when no window could be opened. Each frame goes into `report`
// when there is one.
int runWindowLoop(Engine& engine, const Options& options, FrameReport* report = nullptr);

}  // namespace vox
