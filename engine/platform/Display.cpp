// Screen state and its window.
#include "engine/platform/Display.h"

#include "engine/runtime/Engine.h"
#include "engine/platform/Window.h"

namespace vox {

void Display::attachWindow(Window* w) {
    window_ = w;
    if (!w) return;
    if (width_ > 0 && height_ > 0 && !fullScreen_) w->setSize(width_, height_);
    w->setFullScreen(fullScreen_);
    w->setKeepAwake(keepAwake_);
}

void Display::setResolution(int w, int h, bool keepFullScreen) {
    if (w <= 0 || h <= 0) return;
    width_ = w;
    height_ = h;
    if (!keepFullScreen) fullScreen_ = false;
    if (!window_) return;
    // Full screen stays full screen (the canvas is scaled to it anyway); a window takes the size.
    if (!keepFullScreen) window_->setFullScreen(false);
    if (!window_->fullScreen()) window_->setSize(w, h);
}

bool Display::fullScreen() const {
    return window_ ? window_->fullScreen() : fullScreen_;
}

void Display::setFullScreen(bool on) {
    fullScreen_ = on;
    if (window_) window_->setFullScreen(on);
}

void Display::setKeepAwake(bool on) {
    keepAwake_ = on;
    if (window_) window_->setKeepAwake(on);
}


}  // namespace vox
