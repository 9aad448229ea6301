// The screen as the game sees it: the canvas size it draws in, a resolution request that keeps
// the full-screen state, full screen, and keeping the screen awake while a mode runs.
#pragma once

namespace vox {

class Screen {
  public:
    // The canvas the game is laid out on, whatever the window's size.
    static int width();
    static int height();
    // Asks for a window of w × h pixels; full screen stays full screen (and windowed stays
    // windowed) unless keepFullScreen is false, which leaves full screen.
    static void setResolution(int w, int h, bool keepFullScreen = true);
    static bool fullScreen();
    static void setFullScreen(bool on);
    // The screen does not dim or sleep while this is on.
    static void setKeepAwake(bool on);
    static bool keepAwake();
};

}  // namespace vox
