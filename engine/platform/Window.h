// The game's window: a resizable window showing the 1920 × 1080 canvas scaled and letterboxed,
// F11 for full screen, and the source of window input. SDL stays behind this class.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/input/InputEvent.h"
#include "engine/render/SpriteLibrary.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace vox {

class Window {
  public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window; false with `error` set when there is no display to open it on.
    Status open(const std::string& title);
    bool isOpen() const { return window_ != nullptr; }
    // The window's renderer; null for a window drawn by the processor, which shows its
    // surface instead (see surface()).
    SDL_Renderer* renderer() const { return renderer_; }
    // The surface of a window without a renderer (as it is now, after any resize), and the
    // call that hands rectangles of it to the display.
    SDL_Surface* surface() const;
    void show(const SDL_Rect* rects, int count);
    const std::string& rendererName() const { return rendererName_; }

    bool fullScreen() const;
    void setFullScreen(bool on);
    // Windowed size in pixels, kept inside the display's usable area.
    void setSize(int w, int h);
    void size(int& w, int& h) const;
    void setTextInput(bool on);
    // The window's icon, from a picture in RGBA (a sprite's).
    void setIcon(const Pixels& picture);
    void setKeepAwake(bool on);

    // Takes the window's events: input goes to `out`; a close request sets `quit`.
    void poll(std::vector<InputEvent>& out, bool& quit);
    // Whether, since the last call, the window was uncovered, resized or shown again (its frame
    // must be handed over again), and whether the renderer lost what it kept between frames.
    bool takeShowAgain(bool& pixelsLost);

  private:
    int fingerIndex(long long sdlFinger, bool release);
    // A mouse position in the window as a canvas point (y up).
    Vec2 canvasPoint(int x, int y) const;
    // The OpenGL renderer's name when the processor draws it (llvmpipe…); empty otherwise.
    std::string softwareOpenGl() const;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    std::map<long long, int> fingers_;
    std::map<int, void*> pads_;  // open game controllers by joystick id
    Vec2 stick_{};
    bool padsStarted_ = false;
    bool videoStarted_ = false;
    bool showAgain_ = false;
    bool pixelsLost_ = false;
};

}  // namespace vox
