// Window loop: the window, its renderer and events joined to the engine's modules, frames at
// the measured pace capped by the target frame rate.
#include "engine/app/WindowLoop.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/FrameReport.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Display.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteExport.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/ProgressStore.h"

namespace vox {

bool windowAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

int runWindowLoop(Engine& engine, const Options& options, FrameReport* report) {
    Window window;
    if (Status opened = window.open("Vox Arcade"); !opened) {
        std::fprintf(
            stderr,
            "voxarcade: could not open a window (%s). Run it on a desktop, under xvfb-run, or with "
            "--headless (for example: voxarcade --headless --seconds 5 --screenshot shot.png).\n",
            opened.message().c_str());
        return 3;
    }
    auto* render = engine.module<RenderModule>();
    auto* display = engine.module<Display>();
    auto* input = engine.module<InputModule>();
    if (render) {
        if (window.renderer())
            render->attachWindow(window.renderer());
        else
            render->attachWindowSurface({[&window] { return window.surface(); },
                                         [&window](const SDL_Rect* r, int n) { window.show(r, n); }});
        // The same picture as the menu entry's icon, drawn for the window at its size.
        if (const SpriteDef* icon = render->sprites().find("app_icon"))
            window.setIcon(fitSprite(*icon, 64));
        else if (const Pixels* hero = render->sprites().pixels("hero"))
            window.setIcon(*hero);
    }
    if (display) {
        display->attachWindow(&window);
        // Full screen as the player left it.
        if (progressStore(engine).readInt(kFullScreenKey, 0) == 1) display->setFullScreen(true);
    }
    if (input) {
        input->setEventSource([&window, &engine](std::vector<InputEvent>& out) {
            bool quit = false;
            window.poll(out, quit);
            if (quit) engine.requestQuit();
        });
        input->setTextInputHook([&window](bool on) { window.setTextInput(on); });
    }

    // Measured frames jitter; a scene whose step divides the frame keeps one step a frame.
    engine.time().stepSlack = Time::kWindowStepSlack;
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    double elapsed = 0;
    int frames = 0;
    while (!engine.quitRequested()) {
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / double(freq);
        last = now;
        if (bool lost = false; render && window.takeShowAgain(lost)) render->showWindowAgain(lost);
        engine.frame(dt);
        // A frame handed over whole answers the uncovering its own events reported: the window
        // has just been given all of it, so the next frame need not hand it over again.
        if (render && render->lastWindowFrame().whole) {
            bool lost = false;
            if (window.takeShowAgain(lost) && lost) render->showWindowAgain(true);
        }
        if (report) {
            double ms = double(SDL_GetPerformanceCounter() - now) * 1000 / double(freq);
            double interval = frames > 0 ? dt * 1000 : 0;
            if (render && render->hasWindow()) {
                const RenderModule::WindowFrameCost& cost = render->lastWindowFrame();
                FrameReport::Phases phases{cost.drawMs, cost.presentMs, cost.held};
                report->add(engine.scenes().activeName(), ms, interval, elapsed,
                            cost.screensPainted, &phases);
            } else {
                report->add(engine.scenes().activeName(), ms, interval, elapsed);
            }
        }
        // F11 and Alt+Enter switch full screen, from the keyboard or an input script alike; the
        // choice is kept for the next start.
        if (input && display &&
            (input->keyDown(Key::F11) ||
             (input->keyDown(Key::Return) && input->keyHeld(Key::Alt)))) {
            display->setFullScreen(!display->fullScreen());
            progressStore(engine).writeInt(kFullScreenKey, display->fullScreen() ? 1 : 0);
        }
        elapsed += dt;
        ++frames;
        if (options.frames >= 0 && frames >= options.frames) break;
        if (options.seconds >= 0 && elapsed >= options.seconds) break;
        int target = engine.time().targetFrameRate;
        if (target > 0) {
            double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
            double wait = 1.0 / target - spent;
            if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
        }
    }

    // The window goes before the engine: nothing may draw to it or read it afterwards.
    if (input) {
        input->setEventSource(nullptr);
        input->setTextInputHook(nullptr);
    }
    if (display) display->detachWindow();
    if (render) render->detachWindow();
    return 0;
}

}  // namespace vox
