// The frame's drawing: world through the camera, then the canvas pass.
#include "engine/render/RenderModule.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FontBook.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Content.h"

namespace vox {

namespace {

// The world-to-canvas mapping of one frame (a default view when the scene has no camera).
struct View {
    Vec2 eye{};
    float rotation = 0;
    float ppu = float(kCanvasHeight) / 10.0f;
    Rect viewport = Rect::canvas();
    Color background{0, 0, 0, 1};

    Vec2 map(Vec2 w) const { return viewport.center() + rotate(w - eye, -rotation) * ppu; }
};

View viewOf(const Camera* cam) {
    View v;
    if (!cam) return v;
    v.eye = cam->object().position().xy();
    v.rotation = cam->object().rotation();
    v.ppu = cam->pixelsPerUnit();
    v.viewport = cam->drawnArea();
    v.background = cam->background();
    v.background.a = 1;
    return v;
}

}  // namespace

RenderModule::RenderModule(Engine& engine, std::string screenshotPath)
    : engine_(engine),
      sprites_(std::make_unique<SpriteLibrary>()),
      fonts_(std::make_unique<FontBook>(engine.content().root(), engine.content().shippedRoot())),
      screenshotPath_(std::move(screenshotPath)) {
    const Content& content = engine.content();
    std::error_code ec;
    // A content folder without sprites draws the shipped ones; anything standing at the name
    // (a folder too) is its own, and must read.
    bool own = std::filesystem::exists(content.path("sprites.json"), ec);
    std::string file = own ? content.path("sprites.json") : content.shippedRoot() + "/sprites.json";
    std::string shown = own ? content.displayPath("sprites.json") : "content/sprites.json";
    loadError_ = sprites_->loadFile(file, shown).failure();
    if (loadError_) log::error(loadError_->text());
}

RenderModule::~RenderModule() {
    windowPainter_.reset();
    windowCanvas_.reset();
    offscreen_.reset();
}

void RenderModule::setUpWindowPainter(Painter& p) const {
    p.setShortcuts(shortcuts_);
    p.setPrepareInBackground(shortcuts_);
    p.setNewTextBudget(shortcuts_ ? kNewTextBudgetMs : 0);
}

void RenderModule::attachWindow(SDL_Renderer* renderer) {
    detachWindow();
    windowRenderer_ = renderer;
    showAgain_ = true;
    if (renderer) {
        windowPainter_ = std::make_unique<Painter>(renderer, *sprites_, *fonts_, true);
        setUpWindowPainter(*windowPainter_);
    }
}

void RenderModule::attachWindowSurface(WindowSurface window) {
    detachWindow();
    showAgain_ = true;
    presenter_ = std::make_unique<WindowPresenter>(std::move(window));
    if (!fitWindowCanvas()) presenter_.reset();
}

bool RenderModule::fitWindowCanvas() {
    // Every draw is drawn at the window's own size, so nothing is scaled once it is drawn.
    WindowPresenter::Fit fit = WindowPresenter::fitIn(kCanvasWidth, kCanvasHeight);
    if (presenter_) presenter_->fit(fit);
    if (windowCanvas_) {
        SDL_Surface* s = windowCanvas_->flushedSurface();
        if (s->w == fit.w && s->h == fit.h) return true;
    }
    windowCanvas_.reset();
    auto canvas = std::make_unique<OffscreenCanvas>(*sprites_, *fonts_, fit.k, fit.w, fit.h);
    if (!canvas->valid()) return false;
    windowCanvas_ = std::move(canvas);
    setUpWindowPainter(windowCanvas_->painter());
    showAgain_ = true;
    drawnWhole_ = false;
    return true;
}

void RenderModule::detachWindow() {
    windowPainter_.reset();
    windowCanvas_.reset();
    presenter_.reset();
    windowRenderer_ = nullptr;
}

void RenderModule::drawWorld(Painter& p) {
    const World& world = engine_.world();
    const Camera* cam = Camera::main(world);
    View view = viewOf(cam);
    // A view that covers the canvas was cleared to its colour already (see drawFrame).
    if (!(view.viewport == Rect::canvas())) p.fillRect(view.viewport, view.background);
    p.setClip(&view.viewport);

    list_.clear();
    for (Renderable* r : world.findComponents<Renderable>())
        if (r->isActiveAndEnabled()) r->collect(list_);
    // Particles are round dots in world units, sorted with the sprites of their object.
    for (ParticleEmitter* e : world.findComponents<ParticleEmitter>()) {
        if (!e->isActiveAndEnabled()) continue;
        const Renderable* owner = e->object().get<Renderable>();
        int order = (owner ? owner->sortingOrder() : 0) + 1;
        float z = e->object().position().z;
        for (const Particle& pt : e->particles())
            list_.circle(pt.position, z, pt.size * 0.5f, pt.color, order);
    }
    list_.sort();

    size_t drawn = 0;
    const Rect& vp = view.viewport;
    for (const DrawItem& d : list_.items()) {
        Vec2 c = view.map(d.position);
        switch (d.kind) {
            case DrawItem::Kind::Sprite: {
                const SpriteDef* def = sprites_->find(d.name);
                if (!def) break;
                float w = def->size.x * std::fabs(d.scale.x) * view.ppu;
                float h = def->size.y * std::fabs(d.scale.y) * view.ppu;
                float reach = std::sqrt(w * w + h * h);  // enough for any rotation about the pivot
                if (!vp.overlaps({c.x - reach, c.y - reach, reach * 2, reach * 2}) || w <= 0 ||
                    h <= 0)
                    break;
                SpriteStyle s;
                s.tint = d.color;
                s.flipX = d.flipX != (d.scale.x < 0);
                s.flipY = d.flipY != (d.scale.y < 0);
                s.pivot = {s.flipX ? 1 - def->pivot.x : def->pivot.x,
                           s.flipY ? 1 - def->pivot.y : def->pivot.y};
                s.rotation = d.rotation - view.rotation;
                p.drawSprite(def->name, {c.x - s.pivot.x * w, c.y - s.pivot.y * h, w, h}, s);
                ++drawn;
                break;
            }
            case DrawItem::Kind::Text: {
                TextStyle t;
                t.size = d.scale.x * view.ppu;
                if (t.size < 2) break;
                t.color = d.color;
                t.bold = d.bold;
                t.halign = d.halign;
                p.drawText(d.name, t, {c.x, c.y, 0, 0}, d.rotation - view.rotation);
                ++drawn;
                break;
            }
            case DrawItem::Kind::Circle: {
                float r = d.scale.x * view.ppu;
                if (!vp.overlaps({c.x - r, c.y - r, r * 2, r * 2})) break;
                p.drawCircle(c, r, d.color);
                ++drawn;
                break;
            }
        }
    }
    lastDrawn_ = drawn;
    p.setClip(nullptr);
}

void RenderModule::drawFrame(Painter& p) {
    // The canvas starts in the camera's background when its view covers it all; in black (the
    // bands) when the camera's aspect leaves some of it out.
    View view = viewOf(Camera::main(engine_.world()));
    p.beginFrame(view.viewport == Rect::canvas() ? view.background : Color::black());
    drawWorld(p);
    if (canvasPass_) canvasPass_(p);
    if (overlayPass_) overlayPass_(p);
    p.endFrame();
}

void RenderModule::setDrawShortcuts(bool on) {
    shortcuts_ = on;
    if (windowPainter_) setUpWindowPainter(*windowPainter_);
    if (windowCanvas_) setUpWindowPainter(windowCanvas_->painter());
    if (offscreen_ && offscreen_->valid()) offscreen_->painter().setShortcuts(on);
}

void RenderModule::showWindowAgain(bool pixelsLost) {
    showAgain_ = true;
    if (pixelsLost && windowPainter_) windowPainter_->invalidate();
}

OffscreenCanvas& RenderModule::capture() {
    if (!offscreen_) {
        offscreen_ = std::make_unique<OffscreenCanvas>(*sprites_, *fonts_);
        if (offscreen_->valid()) offscreen_->painter().setShortcuts(shortcuts_);
    }
    if (offscreen_->valid()) drawFrame(offscreen_->painter());
    return *offscreen_;
}

bool RenderModule::saveScreenshot(const std::string& path) {
    OffscreenCanvas& c = capture();
    return c.valid() && c.savePng(path);
}

void RenderModule::frameEnd(Engine& engine) {
    using Clock = std::chrono::steady_clock;
    if (windowCanvas_ && fitWindowCanvas()) {
        // Drawn on the kept canvas, at the window's size; what changed of it is shown.
        Painter& p = windowCanvas_->painter();
        auto t0 = Clock::now();
        if (!drawnWhole_) {
            // The window's first picture is drawn complete, its text and pictures all made now,
            // rather than held back over the frames after: the window shows nothing before it
            // anyway, and the frames that follow start from a whole picture.
            p.setNewTextBudget(0);
            p.setPrepareInBackground(false);
            drawFrame(p);
            setUpWindowPainter(p);
            drawnWhole_ = !p.heldBack();
        } else {
            drawFrame(p);
        }
        SDL_Surface* canvas = windowCanvas_->flushedSurface();
        auto t1 = Clock::now();
        windowCost_.paint = p.stats();
        windowCost_.screensPainted =
            double(p.stats().pixels) / (double(canvas->w) * double(canvas->h));
        windowCost_.drawMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        windowCost_.held = p.heldBack();
        const std::vector<PixelRect>& areas = p.drawnAreas();
        windowCost_.presented = !areas.empty() || showAgain_;
        windowCost_.whole = windowCost_.presented && showAgain_;
        int64_t shown = windowCost_.presented ? presenter_->present(canvas, areas, showAgain_) : 0;
        showAgain_ = false;
        windowCost_.paint.pixels += uint64_t(shown);
        windowCost_.presentMs =
            std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        return;
    }
    if (!windowPainter_) return;
    auto t0 = Clock::now();
    drawFrame(*windowPainter_);
    auto t1 = Clock::now();
    windowCost_.paint = windowPainter_->stats();
    windowCost_.screensPainted =
        double(windowCost_.paint.pixels) / double(PixelRect::canvas().area());
    windowCost_.drawMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    windowCost_.held = windowPainter_->heldBack();
    windowCost_.whole = false;
    // Nothing changed: the window still shows this very frame. Handing it over again would cost
    // a full copy to the screen; the loop keeps its pace by the target frame rate meanwhile.
    if (windowCost_.paint.draws == 0 && !showAgain_ && engine.time().targetFrameRate > 0) {
        windowCost_.presentMs = 0;
        windowCost_.presented = false;
        return;
    }
    showAgain_ = false;
    windowPainter_->presentWindow();
    SDL_RenderPresent(windowRenderer_);
    windowCost_.presentMs = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    windowCost_.paint = windowPainter_->stats();
    windowCost_.presented = true;
}

void RenderModule::sceneUnloading(Engine&) {
    for (Painter* p : {windowPainter_.get(), windowCanvas_ ? &windowCanvas_->painter() : nullptr,
                       offscreen_ && offscreen_->valid() ? &offscreen_->painter() : nullptr})
        if (p) p->letGoUndrawnText();
}

bool RenderModule::runEnded(Engine&) {
    if (screenshotPath_.empty()) return true;
    return saveScreenshot(screenshotPath_);
}

SpriteLibrary* spritesOf(const Engine& engine) {
    RenderModule* r = engine.module<RenderModule>();
    return r ? &r->sprites() : nullptr;
}

}  // namespace vox
