// Shows the kept canvas in a window drawn by the processor: the areas of the canvas that a frame
// changed are put into the window's own surface, letterboxed, and only those rectangles are
// handed to the display. A canvas drawn at the window's own size (see Painter::setTarget) is
// copied straight; the 1920 × 1080 canvas is scaled (bilinear, each window pixel sampled where
// the whole canvas scaled at once would sample it, so pieces meet without seams).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/PaintCommand.h"

struct SDL_Surface;
struct SDL_Rect;

namespace vox {

// The window's side: its surface (as it is now, after any resize) and the call that hands
// rectangles of it to the display.
struct WindowSurface {
    std::function<SDL_Surface*()> surface;
    std::function<void(const SDL_Rect* rects, int count)> show;
};

class WindowPresenter {
  public:
    explicit WindowPresenter(WindowSurface window);
    ~WindowPresenter();

    // Puts `areas` of `canvas` (RGBA32: the window's fit in size, or 1920 × 1080) into the
    // window and shows them; the whole canvas and the bands beside it when `whole`, or when the
    // window's surface changed. Returns the window pixels handed over (0 when the canvas fits
    // neither; the next frame is then shown whole).
    int64_t present(SDL_Surface* canvas, const std::vector<PixelRect>& areas, bool whole);

    // Where canvas column or row `i` lands and the mapping's scale, for a window of `w` × `h`.
    struct Fit {
        float k = 1;
        int x = 0, y = 0, w = 0, h = 0;  // the canvas's rectangle in the window
        bool operator==(const Fit&) const = default;
    };
    static Fit fitIn(int w, int h);
    // The fit of the window's surface as it is now (false when it has none).
    bool fit(Fit& out) const;

  private:
    void scale(SDL_Surface* canvas, SDL_Surface* out, const Fit& fit, const SDL_Rect& dst);
    static void copyStraight(SDL_Surface* canvas, SDL_Surface* out, const Fit& fit,
                             const PixelRect& area);
    WindowSurface window_;
    SDL_Surface* last_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
    std::vector<SDL_Rect> rects_;
    std::vector<int> x0_;
    std::vector<uint32_t> fx_;
};

}  // namespace vox
