// Rendering: the sprite library and fonts, the world pass (camera, sprites, world text,
// particles) and the canvas pass the widgets draw in. With a window it draws every frame; headless
// it draws only when a picture is asked for (a screenshot, a test), into the offscreen canvas.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Module.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/WindowPresenter.h"
#include "engine/scene/LoadError.h"

struct SDL_Renderer;

namespace vox {

class Content;
class FontBook;
class Painter;
class SpriteLibrary;

class RenderModule : public Module {
  public:
    // What a window frame may spend making new text before it is held back (see Painter).
    static constexpr double kNewTextBudgetMs = 6;
    // What the last window frame cost: drawing it, handing it to the display, and what it drew.
    // A frame where nothing changed is not handed over again: the window keeps showing the last.
    struct WindowFrameCost {
        double drawMs = 0;
        double presentMs = 0;
        PaintStats paint;
        // The pixels the frame's draws painted, in screens of the canvas drawn on (the window's
        // own size for a processor-drawn window).
        double screensPainted = 0;
        bool presented = false;
        bool held = false;  // the frame was held back: the window still shows the one before
        bool whole = false;  // the whole window was handed over (not only what changed)
    };

    // Reads sprites.json from the content folder (the shipped one when the folder has none).
    explicit RenderModule(Engine& engine, std::string screenshotPath = {});
    ~RenderModule() override;

    // A problem with sprites.json; the library is empty then.
    const std::optional<LoadError>& loadError() const { return loadError_; }
    SpriteLibrary& sprites() { return *sprites_; }
    FontBook& fonts() { return *fonts_; }

    // Draws to this window renderer at the end of every frame, until detached.
    void attachWindow(SDL_Renderer* renderer);
    // Draws into a canvas of its own at the end of every frame, and shows what changed of it in
    // the window's surface (a window drawn by the processor; see WindowPresenter).
    void attachWindowSurface(WindowSurface window);
    void detachWindow();
    bool hasWindow() const { return windowPainter_ != nullptr || windowCanvas_ != nullptr; }
    const WindowFrameCost& lastWindowFrame() const { return windowCost_; }

    // The widgets' pass, drawn over the world on the whole canvas.
    void setCanvasPass(std::function<void(Painter&)> pass) { canvasPass_ = std::move(pass); }
    // The platform services' full-screen views (an advert, the achievements list), drawn over
    // the widgets as a phone shows such views over the game.
    void setOverlayPass(std::function<void(Painter&)> pass) { overlayPass_ = std::move(pass); }

    // Draws the current frame with any painter.
    void drawFrame(Painter& painter);
    // The painters' shortcuts (see Painter::setShortcuts); on unless --plain-drawing.
    void setDrawShortcuts(bool on);
    bool drawShortcuts() const { return shortcuts_; }
    // The window's next frame is handed over even if nothing changed (it was uncovered or
    // resized), and drawn in full when `pixelsLost` (its renderer lost what it kept).
    void showWindowAgain(bool pixelsLost);
    // Draws the current frame into the offscreen canvas and returns it.
    OffscreenCanvas& capture();
    bool saveScreenshot(const std::string& path);
    // Items drawn in the last world pass (after the view cull).
    size_t lastWorldDrawCount() const { return lastDrawn_; }

    void frameEnd(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;
    bool runEnded(Engine& engine) override;

  private:
    void drawWorld(Painter& painter);
    // A window painter's settings: it never waits for a picture being painted, nor makes more
    // new text in a frame than fits in a few milliseconds (see Painter).
    void setUpWindowPainter(Painter& painter) const;
    // The processor-drawn window's canvas, made again at the window's size when that changed;
    // false when there is none.
    bool fitWindowCanvas();
    Engine& engine_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<FontBook> fonts_;
    std::optional<LoadError> loadError_;
    std::string screenshotPath_;
    std::unique_ptr<OffscreenCanvas> offscreen_;
    std::unique_ptr<Painter> windowPainter_;
    std::unique_ptr<OffscreenCanvas> windowCanvas_;
    std::unique_ptr<WindowPresenter> presenter_;
    SDL_Renderer* windowRenderer_ = nullptr;
    std::function<void(Painter&)> canvasPass_;
    std::function<void(Painter&)> overlayPass_;
    WindowFrameCost windowCost_;
    bool shortcuts_ = true;
    bool showAgain_ = true;
    bool drawnWhole_ = false;  // the window canvas has been drawn complete once
    DrawList list_;
    size_t lastDrawn_ = 0;
};

// An engine's sprite library (nullptr without a render module).
SpriteLibrary* spritesOf(const Engine& engine);

}  // namespace vox
