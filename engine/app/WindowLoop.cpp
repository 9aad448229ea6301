// Window loop. Until the renderer is in, the frames run at the measured pace without drawing.
#include "engine/app/WindowLoop.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"

namespace vox {

bool windowAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

void runWindowLoop(Engine& engine, const Options& options) {
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    double elapsed = 0;
    int frames = 0;
    while (!engine.quitRequested()) {
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / double(freq);
        last = now;
        engine.frame(dt);
        elapsed += dt;
        ++frames;
        if (options.frames >= 0 && frames >= options.frames) break;
        if (options.seconds >= 0 && elapsed >= options.seconds) break;
        int target = engine.time().targetFrameRate;
        if (target > 0) {
            double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
            double wait = 1.0 / target - spent;
            if (wait > 0) SDL_Delay(Uint32(wait * 1000));
        }
    }
}

}  // namespace vox
