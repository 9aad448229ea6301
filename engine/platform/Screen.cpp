// Screen requests through the running engine's display.
#include "engine/platform/Screen.h"

#include "engine/platform/Display.h"
#include "engine/render/Canvas.h"

namespace vox {

// Sizes are the fixed canvas constants, while everything else is passed to whichever display is
// active at the moment of the call. With no active display a request is dropped rather than kept,
// and both queries answer false.
int Screen::width() {
    return kCanvasWidth;
}
int Screen::height() {
    return kCanvasHeight;
}

void Screen::setResolution(int w, int h, bool keepFullScreen) {
    if (Display* d = activeDisplay()) d->setResolution(w, h, keepFullScreen);
}

bool Screen::fullScreen() {
    Display* d = activeDisplay();
    return d && d->fullScreen();
}

void Screen::setFullScreen(bool on) {
    if (Display* d = activeDisplay()) d->setFullScreen(on);
}

void Screen::setKeepAwake(bool on) {
    if (Display* d = activeDisplay()) d->setKeepAwake(on);
}

bool Screen::keepAwake() {
    Display* d = activeDisplay();
    return d && d->keepAwake();
}

}  // namespace vox
