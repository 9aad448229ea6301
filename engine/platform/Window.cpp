// SDL window, renderer and event translation.
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"

namespace vox {

namespace {

Key keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + int(k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + int(k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // the Android back button is the back key too
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_F11:
            return Key::F11;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        default:
            return Key::Unknown;
    }
}

// SDL reports mouse positions in canvas pixels (y down) once the logical size is set.
Vec2 canvasPoint(int x, int y) {
    return {float(x), float(kCanvasHeight - y)};
}

}  // namespace

Window::Window() = default;

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::open(const std::string& title, std::string& error) {
    // Touches are read as touches (the first finger also drives the pointer); SDL's own mouse
    // events made from touches would count every tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    // SDL falls back to drivers that show nothing when no display answers; a window nobody can
    // see is no window, unless those drivers were asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        const char* display = std::getenv("DISPLAY");
        error = std::string("no display answered") +
                (display ? std::string(" at DISPLAY=") + display : "");
        return false;
    }
    int w = 1280, h = 720;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The largest 16:9 window that fits comfortably, never above the canvas itself.
        float k = std::min(
            {float(usable.w) * 0.9f / kCanvasWidth, float(usable.h) * 0.9f / kCanvasHeight, 1.0f});
        w = std::max(480, int(kCanvasWidth * k));
        h = std::max(270, int(kCanvasHeight * k));
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name;
    SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);  // letterboxed at any size
    SDL_StopTextInput();  // only while a text field has the focus
    log::info("Window " + std::to_string(w) + "x" + std::to_string(h) + " (" + rendererName_ +
              " on " + driver + ")");
    return true;
}

bool Window::fullScreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setFullScreen(bool on) {
    if (window_ && on != fullScreen())
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::setSize(int w, int h) {
    if (!window_ || w <= 0 || h <= 0) return;
    SDL_Rect usable;
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    bool bounded =
        SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0;
    if (bounded) {
        // As at the start: what is asked for, shrunk to fit comfortably in the usable area (the
        // window's frame and the desktop's panels need room too), keeping its shape.
        float k =
            std::min({float(usable.w) * 0.9f / float(w), float(usable.h) * 0.9f / float(h), 1.0f});
        w = int(float(w) * k);
        h = int(float(h) * k);
    }
    int oldW = 0, oldH = 0;
    SDL_GetWindowSize(window_, &oldW, &oldH);
    if (oldW == w && oldH == h) return;
    SDL_SetWindowSize(window_, w, h);
    // A window that changes size stays centred on its display, so no edge goes off-screen.
    if (bounded)
        SDL_SetWindowPosition(window_, usable.x + (usable.w - w) / 2,
                              usable.y + (usable.h - h) / 2);
}

void Window::size(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void Window::setIcon(const Pixels& px) {
    if (!window_ || px.width <= 0 || px.height <= 0) return;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px.rgba.data()), px.width,
                                           px.height, 32, px.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

void Window::setTextInput(bool on) {
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void Window::setKeepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

int Window::fingerIndex(long long sdlFinger, bool release) {
    auto it = fingers_.find(sdlFinger);
    int index;
    if (it != fingers_.end()) {
        index = it->second;
    } else {
        index = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [&](auto& f) { return f.second == index; }))
            ++index;
        fingers_[sdlFinger] = index;
    }
    if (release) fingers_.erase(sdlFinger);
    return index;
}

bool Window::takeShowAgain(bool& pixelsLost) {
    bool again = showAgain_;
    pixelsLost = pixelsLost_;
    showAgain_ = pixelsLost_ = false;
    return again;
}

void Window::poll(std::vector<InputEvent>& out, bool& quit) {
    using T = InputEvent::Type;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key k = keyOf(e.key.keysym.sym);
                if (k != Key::Unknown)
                    out.push_back(InputEvent::keyEvent(
                        e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, k, e.key.repeat != 0));
                break;
            }
            case SDL_TEXTINPUT:
                out.push_back(InputEvent::typed(e.text.text));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                        : e.button.button == SDL_BUTTON_MIDDLE ? 1
                        : e.button.button == SDL_BUTTON_RIGHT  ? 2
                                                               : -1;
                if (b < 0) break;
                out.push_back(InputEvent::pointer(
                    e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                    canvasPoint(e.button.x, e.button.y), b));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                out.push_back(
                    InputEvent::pointer(T::PointerMove, canvasPoint(e.motion.x, e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions arrive from 0 to 1 across the canvas.
                Vec2 p{e.tfinger.x * float(kCanvasWidth),
                       (1.0f - e.tfinger.y) * float(kCanvasHeight)};
                T t = e.type == SDL_FINGERDOWN ? T::TouchBegin
                      : e.type == SDL_FINGERUP ? T::TouchEnd
                                               : T::TouchMove;
                out.push_back(
                    InputEvent::touch(t, fingerIndex(e.tfinger.fingerId, t == T::TouchEnd), p));
                break;
            }
            case SDL_WINDOWEVENT:
                // The window shows its picture again: it is handed over once more, unchanged.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    showAgain_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // What the renderer kept between frames is gone (a device lost on some systems).
                showAgain_ = pixelsLost_ = true;
                break;
            default:
                break;
        }
    }
}

}  // namespace vox
