// The voxarcade program: command line, engine, the first scene and the frame loop.
#pragma once

#include <functional>

namespace vox {

class Engine;
struct Options;

struct AppHooks {
    std::function<void()> registerTypes;                       // the game's component types
    std::function<void(Engine&, const Options&)> afterStart;   // game-side modules and services
    // Handles options that end the program before a scene starts (--dump-store); returns an
    // exit code, or -1 to go on.
    std::function<int(Engine&, const Options&)> beforeScene;
};

int runApp(int argc, const char* const* argv, const AppHooks& hooks);

// Prints the --watch values: "WHAT = value" lines on stdout.
void printWatches(Engine& engine, const Options& options);

}  // namespace vox
