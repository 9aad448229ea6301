// One frame's draws as the painter asks them of the SDL renderer, kept instead of sent at once,
// so that a frame can be compared with the one before it and drawn again only where it differs:
// what each draw uses (a fill colour, or a texture with its tint), where it lands (SDL's canvas
// pixels, y down), under which clip, and which pixels it can touch or replaces outright.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace vox {

struct Pixels;

// What one frame asked of the renderer: canvas pixels covered by its draws (each clipped to the
// canvas and the clip in force), and the number of draws.
struct PaintStats {
    uint64_t pixels = 0;
    int draws = 0;
};

// A rectangle of whole canvas pixels, y down from the top row (SDL's).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    static PixelRect canvas();
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    int64_t area() const { return empty() ? 0 : int64_t(w) * int64_t(h); }
    PixelRect intersect(const PixelRect& o) const;
    // The bounding box of both (an empty one adds nothing).
    PixelRect unite(const PixelRect& o) const;
    bool contains(const PixelRect& o) const;  // an empty `o` is inside anything
    bool overlaps(const PixelRect& o) const { return !intersect(o).empty(); }
    // This rectangle without `cut`, as up to four pieces appended to `out`.
    void subtract(const PixelRect& cut, std::vector<PixelRect>& out) const;
    bool operator==(const PixelRect&) const = default;
};

// A texture the painter made, shared by the draws that use it, so that it lives as long as any
// kept frame refers to it.
struct PaintTexture {
    PaintTexture() = default;
    ~PaintTexture();
    PaintTexture(const PaintTexture&) = delete;
    PaintTexture& operator=(const PaintTexture&) = delete;

    // SDL's texture. On the software renderer a picture is kept once, as `source`: the texture
    // (SDL's own copy of the pixels) is made from it only when a draw needs SDL to draw it (a
    // turned or cut copy), not for the straight copies that are blitted from `source`.
    SDL_Texture* texture = nullptr;
    SDL_Renderer* maker = nullptr;  // the renderer to make `texture` on, while it is not made
    // The texture's pixels in its own format, kept by the software renderer so that a stretched
    // draw can be stretched once, ahead (null otherwise). It may be a view on `pixels`.
    SDL_Surface* source = nullptr;
    std::shared_ptr<const Pixels> pixels;
    uint64_t id = 0;  // never the same for two textures of a run
    int w = 0, h = 0;
    bool opaque = false;  // every pixel has full alpha
    // A rectangle of its pixels that all have full alpha (the inside of a panel, the body of a
    // ground strip), empty when there is none worth knowing: a copy without an alpha tint
    // replaces what lies under it there.
    PixelRect solid;
    // Other solid rectangles, outside `solid` (a picture with holes, a row of houses): empty
    // ones at the end.
    static constexpr int kMoreSolid = 3;
    PixelRect moreSolid[kMoreSolid];
    // When `framed`: every pixel outside `visible` is clear (blending them changes nothing).
    bool framed = false;
    PixelRect visible;
    uint64_t sdlUsed = 0;  // the frame that last drew it through `texture` (see FrameComposer)
    // The picture mirrored left to right, top to bottom, and both (made when first drawn so,
    // on the software canvas: copied straight where SDL would mirror it again every frame).
    std::shared_ptr<PaintTexture> mirrored[3];

    // Whether it can be drawn at all.
    bool drawable() const { return texture || (source && maker); }
    // SDL's texture, made from `source` the first time it is asked for (null when it cannot be).
    SDL_Texture* sdlTexture();
    // Lets go of a texture made from `source` (it is made again when a draw needs it).
    void releaseSdlTexture();
};

// The largest solid rectangle found around the middle of a picture's rows (straight RGBA, rows
// from the top), by growing a band of rows from the widest one: pixels of at least `alpha`.
PixelRect solidPart(const uint8_t* rgba, int w, int h, int pitch, uint8_t alpha = 255);
// The smallest rectangle holding every pixel that is not fully clear (empty when none is).
PixelRect visiblePart(const uint8_t* rgba, int w, int h, int pitch);
// Up to `n` more large solid rectangles of the picture, apart from `first` (its solidPart),
// biggest first, into `out` (the rest left empty): whole tiles of solid pixels, grown pixel by
// pixel to the edges of the solid region.
void moreSolidParts(const uint8_t* rgba, int w, int h, int pitch, const PixelRect& first,
                    PixelRect* out, int n);

// A vertex laid out as SDL's (position, colour, texture coordinates).
struct PaintVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

struct PaintCommand {
    enum class Op : uint8_t {
        Clear,     // the whole target in one colour, whatever the clip
        Fill,      // a rectangle in one colour
        Copy,      // a texture's source rectangle into the destination
        CopyEx,    // the same, turned about a centre and flipped
        Geometry,  // textured triangles
    };
    Op op = Op::Fill;
    bool blend = true;     // SDL's blend mode BLEND; false: NONE
    bool clipped = false;  // drawn under `clip`; else with no clip at all
    bool wholeSource = true;
    bool hasCenter = false;
    uint8_t flip = 0;  // SDL_RendererFlip
    uint8_t r = 255, g = 255, b = 255,
            a = 255;  // fill colour, or the texture's colour and alpha mod
    std::shared_ptr<PaintTexture> texture;
    PixelRect src;                         // unless wholeSource
    float dx = 0, dy = 0, dw = 0, dh = 0;  // the destination as given to SDL
    float angle = 0, cx = 0, cy = 0;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    PixelRect clip;

    // Worked out when the draw is kept:
    PixelRect bounds;       // every pixel it may change
    PixelRect covers;       // pixels it replaces outright, whatever lay under them
    PixelRect moreCovers[PaintTexture::kMoreSolid];  // and more of them (its picture's holes)
    bool clipExact = true;  // under a smaller clip it gives the same pixels inside that clip
    uint64_t hash = 0;
};

// A frame's draws, with the vertices and indices of its geometry.
struct PaintFrame {
    std::vector<PaintCommand> commands;
    std::vector<PaintVertex> vertices;
    std::vector<int> indices;

    void clear() {
        commands.clear();
        vertices.clear();
        indices.clear();
    }
    // Whether draw `i` of this frame is the very same as draw `j` of `other`.
    bool same(size_t i, const PaintFrame& other, size_t j) const;
};

}  // namespace vox
