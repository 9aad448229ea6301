// The screen as the game sees it: the canvas size it draws in, a resolution request that keeps
// the full-screen state, full screen, and keeping the screen awake while a mode runs; each of
// an engine's display (nothing happens, and everything reads off, when it has none).
#pragma once

namespace vox {

class Engine;

class Screen {
  public:
    // The canvas the game is laid out on, whatever the window's size.
    static int width();
    static int height();
    // Asks for a window of w × h pixels; full screen stays full screen (and windowed stays
    // windowed) unless keepFullScreen is false, which leaves full screen.
    static void setResolution(Engine& engine, int w, int h, bool keepFullScreen = true);
    static bool fullScreen(const Engine& engine);
    static void setFullScreen(Engine& engine, bool on);
    // The screen does not dim or sleep while this is on.
    static void setKeepAwake(Engine& engine, bool on);
    static bool keepAwake(const Engine& engine);
};

}  // namespace vox
