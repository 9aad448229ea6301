// The frame loop in a real window (measured frame time, target frame rate).
#pragma once

namespace vox {

class Engine;
struct Options;

// Whether a window can be opened here (a display, or a video driver that needs none).
bool windowAvailable();
// Runs frames until quit (or the --frames / --seconds limit).
void runWindowLoop(Engine& engine, const Options& options);

}  // namespace vox
