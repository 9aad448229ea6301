// SDL window, renderer and event translation.
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__linux__)
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/WindowPresenter.h"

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
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        default:
            return Key::Unknown;
    }
}

PadButton padOf(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::Right;
        default:
            return PadButton::Count;
    }
}

// A stick axis from SDL's −32768 … 32767 to −1 … 1, with a dead zone round the middle where
// worn sticks rest.
float stickAxis(int16_t v) {
    float a = std::clamp(float(v) / 32767.0f, -1.0f, 1.0f);
    constexpr float kDead = 0.25f;
    if (std::abs(a) < kDead) return 0;
    return (a - std::copysign(kDead, a)) / (1 - kDead);
}


// Names of OpenGL renderers that the processor draws.
bool drawnByProcessor(const std::string& glRenderer) {
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (glRenderer.find(soft) != std::string::npos) return true;
    return false;
}

#if defined(__linux__)
// Whether OpenGL is to be asked what draws it. Mesa draws on the processor wherever no graphics
// device is open to it, so with no such device there is nothing to ask: asking would load the
// whole of its rasteriser (libLLVM and its kind, tens of megabytes that stay resident) for
// nothing. The question is asked in a process of its own (see probeOpenGlRenderer).
bool graphicsDevicePresent() {
    for (const char* dev : {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/dri/card1",
                            "/dev/nvidia0", "/dev/nvidiactl"})
        if (access(dev, F_OK) == 0) return true;
    return false;
}

constexpr const char* kProbeVariable = "VOX_OPENGL_PROBE";

// The probe's side: this very program started again with the variable set. It opens a hidden
// OpenGL window, prints the renderer's name and exits before anything else of the program runs.
[[noreturn]] void answerOpenGlProbe() {
    std::string name;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext gl = w ? SDL_GL_CreateContext(w) : nullptr;
        using GetString = const unsigned char* (*)(unsigned int);
        auto getString =
            gl ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
        const unsigned char* text = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
        if (text) name = reinterpret_cast<const char*>(text);
    }
    name = "renderer:" + name + "\n";
    ssize_t written = write(1, name.data(), name.size());
    (void)written;
    _exit(0);  // no cleanup: the parent only wants the line
}

struct OpenGlProbeAnswer {
    OpenGlProbeAnswer() {
        const char* asked = std::getenv(kProbeVariable);
        if (asked && std::strcmp(asked, "1") == 0) answerOpenGlProbe();
    }
} openGlProbeAnswer;

// The OpenGL renderer's name, asked in a child process so that none of OpenGL's libraries stay
// in this one; empty when the child could not tell (within two seconds).
std::string probeOpenGlRenderer() {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, kProbeVariable, std::strlen(kProbeVariable)) != 0) env.push_back(*e);
    env.push_back(std::string(kProbeVariable) + "=1");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t child = 0;
    int spawned = posix_spawn(&child, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    if (spawned == 0) {
        Uint32 until = SDL_GetTicks() + 2000;
        for (;;) {
            int left = int(until - SDL_GetTicks());
            pollfd p{out[0], POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0) break;
            char buf[256];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            said.append(buf, size_t(n));
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
    }
    close(out[0]);
    auto at = said.find("renderer:");
    if (at == std::string::npos) return {};
    std::string name = said.substr(at + 9);
    if (auto nl = name.find('\n'); nl != std::string::npos) name.resize(nl);
    return name;
}
#endif

}  // namespace

Window::Window() = default;

Window::~Window() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Status Window::open(const std::string& title) {
    // Touches are read as touches (the first finger also drives the pointer); SDL's own mouse
    // events made from touches would count every tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Status::failed(SDL_GetError());
    videoStarted_ = true;
    // Game controllers: those plugged in now arrive as "added" events, like any plugged in later.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsStarted_) log::info(std::string("no game controllers: ") + SDL_GetError());
    // SDL falls back to drivers that show nothing when no display answers; a window nobody can
    // see is no window, unless those drivers were asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        const char* display = std::getenv("DISPLAY");
        return Status::failed(std::string("no display answered") +
                              (display ? std::string(" at DISPLAY=") + display : ""));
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
    if (!window_) return Status::failed(SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 320, 180);
    // OpenGL drawn by the processor (llvmpipe and its kind) spends most of a frame copying the
    // kept canvas to the window; SDL's software renderer, handing its surface straight to the
    // display, does it far quicker. Where OpenGL is plainly drawn that way, or a probe says so,
    // OpenGL is never started in this process at all.
    const char* askedRenderer = std::getenv("SDL_RENDER_DRIVER");
    bool rendererAsked = askedRenderer && *askedRenderer;
    std::string rasteriser;
#if defined(__linux__)
    if (!rendererAsked && (driver == "x11" || driver == "wayland")) {
        if (!graphicsDevicePresent()) {
            rasteriser = "what Mesa draws without a graphics device";
        } else {
            std::string name = probeOpenGlRenderer();
            if (name.empty() || drawnByProcessor(name))
                rasteriser = name.empty() ? "unknown" : name;
        }
    }
#endif
    if (rasteriser.empty()) {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Where no probe was made (or it was wrong), the renderer itself says what draws it.
        std::string made = renderer_ ? softwareOpenGl() : std::string();
        if (!made.empty() && !rendererAsked) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            rasteriser = made;
        }
    }
    if (!rasteriser.empty())
        log::info("OpenGL here is " + rasteriser + ", drawn by the processor: the game draws " +
                  "the window itself instead");
    // Without one, the game draws on a canvas of its own and shows what changed of it in the
    // window's surface, which goes to the display as it is (shared memory on X11), never
    // through an OpenGL texture that the processor would draw again.
    if (!renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(window_)) {
            rendererName_ = "software";
            SDL_StopTextInput();
            log::info("Window " + std::to_string(w) + "x" + std::to_string(h) + " (" +
                      rendererName_ + " on " + driver + ")");
            return {};
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) return Status::failed(SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name;
    SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);  // letterboxed at any size
    SDL_StopTextInput();  // only while a text field has the focus
    log::info("Window " + std::to_string(w) + "x" + std::to_string(h) + " (" + rendererName_ +
              " on " + driver + ")");
    return {};
}

std::string Window::softwareOpenGl() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 ||
        std::string(info.name).rfind("opengl", 0) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    if (!name) return {};
    std::string text(reinterpret_cast<const char*>(name));
    return drawnByProcessor(text) ? text : std::string();
}

SDL_Surface* Window::surface() const {
    return window_ && !renderer_ ? SDL_GetWindowSurface(window_) : nullptr;
}

void Window::show(const SDL_Rect* rects, int count) {
    if (window_ && !renderer_) SDL_UpdateWindowSurfaceRects(window_, rects, count);
}

Vec2 Window::canvasPoint(int x, int y) const {
    if (renderer_) {
        // SDL reports mouse positions in canvas pixels (y down) once the logical size is set.
        return {float(x), float(kCanvasHeight - y)};
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    WindowPresenter::Fit fit = WindowPresenter::fitIn(std::max(1, w), std::max(1, h));
    return {float(x - fit.x) / fit.k, float(kCanvasHeight) - float(y - fit.y) / fit.k};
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
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    if (pads_.count(id)) {
                        SDL_GameControllerClose(pad);  // opened twice: SDL counts each open
                    } else {
                        pads_[id] = pad;
                        const char* name = SDL_GameControllerName(pad);
                        log::info(std::string("game controller: ") + (name ? name : "unnamed"));
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                    pads_.erase(it);
                    stick_ = {};
                    out.push_back(InputEvent::padEvent(T::PadLost, PadButton::Count));
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (PadButton b = padOf(e.cbutton.button); b != PadButton::Count)
                    out.push_back(InputEvent::padEvent(
                        e.type == SDL_CONTROLLERBUTTONDOWN ? T::PadDown : T::PadUp, b));
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                    e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    Vec2 s = stick_;
                    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                        s.x = stickAxis(e.caxis.value);
                    else
                        s.y = -stickAxis(e.caxis.value);  // SDL's y points down
                    if (s.x != stick_.x || s.y != stick_.y) {
                        stick_ = s;
                        out.push_back(InputEvent::stick(s));
                    }
                }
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
