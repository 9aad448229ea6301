// Drawing a group of draws once into a picture of its own.
#include "engine/render/PaintLayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FrameComposer.h"
#include "engine/render/SpriteLibrary.h"

namespace vox {

uint64_t newPaintTextureId();

namespace {
// SDL's blending leaves a pixel blended over a solid one a level or two short of solid: from
// this alpha on, a layer's pixel is solid (what lay under it would show by a level at most).
constexpr unsigned kSolid = 250;
}  // namespace

PaintLayer::PaintLayer(SDL_Renderer* canvasRenderer, const PixelRect& bounds)
    : canvasRenderer_(canvasRenderer), bounds_(bounds) {
    if (bounds.empty()) return;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, bounds.w, bounds.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) return;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    auto composer = std::make_unique<FrameComposer>(renderer_, true, false);
    composer->setArea(bounds.w, bounds.h);
    composer->setSurface(surface_);
    composer->setTextures([this](PaintTexture& t) { return textureFor(t); });
    composer_ = std::move(composer);
    shownPixels_ = std::make_shared<Pixels>();
}

PaintLayer::~PaintLayer() {
    composer_.reset();
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* PaintLayer::textureFor(PaintTexture& t) {
    auto it = textures_.find(t.id);
    if (it != textures_.end()) return it->second;
    if (!t.source) return nullptr;
    SDL_Texture* made = SDL_CreateTexture(renderer_, t.source->format->format,
                                          SDL_TEXTUREACCESS_STATIC, t.source->w, t.source->h);
    if (!made) return nullptr;
    SDL_UpdateTexture(made, nullptr, t.source->pixels, t.source->pitch);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    textures_[t.id] = made;
    return made;
}

bool PaintLayer::draw(PaintFrame& frame, bool retained, PaintStats& stats) {
    if (!composer_) {
        frame.clear();
        return false;
    }
    if (retained != retained_) {
        composer_->setRetained(retained);
        retained_ = retained;
    }
    // Where nothing is drawn the layer is clear: a transparent clear starts it, and the draws
    // move to the layer's own pixels.
    PaintCommand clear;
    clear.op = PaintCommand::Op::Clear;
    clear.r = clear.g = clear.b = clear.a = 0;
    clear.blend = false;
    frame.commands.insert(frame.commands.begin(), std::move(clear));
    const float ox = float(bounds_.x), oy = float(bounds_.y);
    for (PaintCommand& c : frame.commands) {
        if (c.op != PaintCommand::Op::Clear) {
            c.dx -= ox, c.dy -= oy;
            c.clip.x -= bounds_.x, c.clip.y -= bounds_.y;
            for (uint32_t k = 0; k < c.vertexCount; ++k) {
                frame.vertices[c.firstVertex + k].x -= ox;
                frame.vertices[c.firstVertex + k].y -= oy;
            }
        }
        composer_->seal(c, frame);
    }
    composer_->compose(frame, stats);
    if (!composer_->drawnAreas().empty())
        solid_ = solidPart(static_cast<const uint8_t*>(surface_->pixels), bounds_.w, bounds_.h,
                           surface_->pitch, uint8_t(kSolid));
    return true;
}

PaintLayer::TexturePtr PaintLayer::shown(int w, int h) {
    if (!composer_ || w <= 0 || h <= 0 || w > 4 * bounds_.w || h > 4 * bounds_.h) return nullptr;
    // Stretched as SDL stretches a picture, from the colours multiplied by their alpha (so a
    // clear pixel lends no colour to its neighbours), then divided back.
    const size_t bytes = std::max(size_t(w) * size_t(h), size_t(bounds_.w) * size_t(bounds_.h)) * 4;
    if (shownPixels_->rgba.size() < bytes) {
        // Anew: the pictures shown before keep theirs.
        shownPixels_ = std::make_shared<Pixels>();
        shownPixels_->rgba.resize(bytes);
    }
    Pixels& px = *shownPixels_;
    px.width = w, px.height = h;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormatFrom(px.rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_SoftStretchLinear(surface_, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        uint8_t* d = px.rgba.data() + ptrdiff_t(y) * w * 4;
        for (int x = 0; x < w; ++x, d += 4) {
            const unsigned alpha = d[3];
            if (alpha == 255 || alpha == 0) continue;
            for (int k = 0; k < 3; ++k) {
                const unsigned v = (unsigned(d[k]) * 255 + alpha / 2) / alpha;
                d[k] = uint8_t(v > 255 ? 255 : v);
            }
            if (alpha >= kSolid) d[3] = 255;
        }
    }
    auto t = std::make_shared<PaintTexture>();
    t->source = out;
    t->pixels = shownPixels_;
    t->maker = canvasRenderer_;
    t->id = newPaintTextureId();
    t->w = w, t->h = h;
    // The solid middle, stretched: a pixel in from each side.
    if (!solid_.empty()) {
        const float kx = float(w) / float(bounds_.w), ky = float(h) / float(bounds_.h);
        const int x0 = int(std::ceil(float(solid_.x + 1) * kx)) + 1;
        const int y0 = int(std::ceil(float(solid_.y + 1) * ky)) + 1;
        const int x1 = int(std::floor(float(solid_.right() - 1) * kx)) - 1;
        const int y1 = int(std::floor(float(solid_.bottom() - 1) * ky)) - 1;
        if (x1 > x0 && y1 > y0) t->solid = {x0, y0, x1 - x0, y1 - y0};
    }
    return t;
}

}  // namespace vox
