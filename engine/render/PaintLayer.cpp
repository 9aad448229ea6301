// Drawing a group of draws once into a picture of its own.
#include "engine/render/PaintLayer.h"

#include <SDL.h>

#include "engine/render/FrameComposer.h"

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
    composer_ = std::make_unique<FrameComposer>(renderer_, true, false);
    composer_->setArea(bounds.w, bounds.h);
    composer_->setSurface(surface_);
    composer_->setTextures([this](PaintTexture& t) { return textureFor(t); });
    auto picture = std::make_shared<PaintTexture>();
    // Written from the layer's surface whenever it changed (a streaming texture's pixels are at
    // hand on the software renderer); never stretched ahead, so nothing reads it meanwhile.
    picture->texture = SDL_CreateTexture(canvasRenderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STREAMING, bounds.w, bounds.h);
    if (!picture->texture) return;
    SDL_SetTextureBlendMode(picture->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture->texture, SDL_ScaleModeLinear);
    picture->w = bounds.w;
    picture->h = bounds.h;
    picture_ = std::move(picture);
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

PaintLayer::TexturePtr PaintLayer::draw(PaintFrame& frame, bool retained, PaintStats& stats) {
    if (!picture_) {
        frame.clear();
        return nullptr;
    }
    if (retained != retained_) {
        composer_->setRetained(retained);
        retained_ = retained;
        drawn_ = false;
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
    const std::vector<PixelRect>& changed = composer_->drawnAreas();
    if (!drawn_) {
        takePicture({0, 0, bounds_.w, bounds_.h});
        drawn_ = true;
    } else if (!changed.empty()) {
        for (const PixelRect& a : changed) takePicture(a);
    } else {
        return picture_;
    }
    // Another picture to whoever compares frames; its solid middle hides what lies under it.
    picture_->id = newPaintTextureId();
    picture_->solid = solidPart(static_cast<const uint8_t*>(surface_->pixels), bounds_.w,
                                bounds_.h, surface_->pitch, uint8_t(kSolid));
    return picture_;
}

void PaintLayer::takePicture(const PixelRect& area) {
    const PixelRect a = area.intersect({0, 0, bounds_.w, bounds_.h});
    if (a.empty()) return;
    SDL_Rect r{a.x, a.y, a.w, a.h};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_->texture, &r, &out, &pitch) != 0) return;
    for (int y = 0; y < a.h; ++y) {
        const uint8_t* s = static_cast<const uint8_t*>(surface_->pixels) +
                           ptrdiff_t(a.y + y) * surface_->pitch + ptrdiff_t(a.x) * 4;
        uint8_t* d = static_cast<uint8_t*>(out) + ptrdiff_t(y) * pitch;
        for (int x = 0; x < a.w; ++x, s += 4, d += 4) {
            const unsigned alpha = s[3];
            if (alpha == 255) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
            } else if (alpha == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
            } else {
                for (int k = 0; k < 3; ++k) {
                    const unsigned v = (unsigned(s[k]) * 255 + alpha / 2) / alpha;
                    d[k] = uint8_t(v > 255 ? 255 : v);
                }
                d[3] = uint8_t(alpha >= kSolid ? 255 : alpha);
            }
        }
    }
    SDL_UnlockTexture(picture_->texture);
}

}  // namespace vox
