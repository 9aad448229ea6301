// Screen requests through an engine's display.
#include "engine/platform/Screen.h"

#include "engine/platform/Display.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Engine.h"

namespace vox {

int Screen::width() {
    return kCanvasWidth;
}
int Screen::height() {
    return kCanvasHeight;
}

void Screen::setResolution(Engine& engine, int w, int h, bool keepFullScreen) {
    // The display keeps the request until a window is attached, so this may be called before one
    // opens.
    if (Display* d = engine.module<Display>()) d->setResolution(w, h, keepFullScreen);
}

bool Screen::fullScreen(const Engine& engine) {
    Display* d = engine.module<Display>();
    // With a window attached the display reports the window's real state, otherwise the last
    // request.
    return d && d->fullScreen();
}

void Screen::setFullScreen(Engine& engine, bool on) {
    if (Display* d = engine.module<Display>()) d->setFullScreen(on);
}

void Screen::setKeepAwake(Engine& engine, bool on) {
    if (Display* d = engine.module<Display>()) d->setKeepAwake(on);
}

bool Screen::keepAwake(const Engine& engine) {
    Display* d = engine.module<Display>();
    // This is the last value asked for; the system's screen saver is not consulted.
    return d && d->keepAwake();
}

}  // namespace vox
