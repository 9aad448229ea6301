// The screen and application state of one engine: the resolution asked for, full screen, keep
// awake, and how links are opened. Requests made before the window opens (a scene's objects are
// created first) are kept and applied when it does; headless runs only remember them.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Module.h"

namespace vox {

class Window;

class Display : public Module {
  public:
    explicit Display(bool headless) : headless_(headless) {}

    bool headless() const { return headless_; }
    void attachWindow(Window* w);
    void detachWindow() { window_ = nullptr; }
    Window* window() const { return window_; }

    void setResolution(int w, int h, bool keepFullScreen);
    int requestedWidth() const { return width_; }
    int requestedHeight() const { return height_; }
    bool fullScreen() const;
    void setFullScreen(bool on);
    bool keepAwake() const { return keepAwake_; }
    void setKeepAwake(bool on);

    // Opens a link that already passed the check; the default asks the system (never headless).
    using LinkOpener = std::function<bool(const std::string& url)>;
    void setLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
    const LinkOpener& linkOpener() const { return opener_; }

  private:
    bool headless_;
    Window* window_ = nullptr;
    int width_ = 0, height_ = 0;
    bool fullScreen_ = false;
    bool keepAwake_ = false;
    LinkOpener opener_;
};


}  // namespace vox
