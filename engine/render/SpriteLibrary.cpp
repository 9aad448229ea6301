// Reading content/sprites.json, and rasterising pictures on demand.
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/render/SpriteRaster.h"
#include "engine/scene/JsonRead.h"

namespace vox {

using nlohmann::json;

namespace {

constexpr int kMaxPixels = 4096;     // per side; bigger pictures should lower pixelsPerUnit
// Composites can multiply: if each sprite places the one before it twice, one shape becomes 4096
// after 12 levels, and the 13th is refused.
constexpr size_t kMaxShapes = 4096;  // per sprite once composites are flattened
constexpr size_t kMaxNesting = 32;   // sprites inside sprites inside sprites...
// Lengths and places in sprite units, and scales: far beyond any picture, well inside what a
// float and the rasteriser's pixel arithmetic hold.
constexpr float kMaxUnits = 100000;
constexpr float kMinScale = 1e-4f, kMaxScale = 1e4f;

// Turns the JSON object of sprites into finished definitions. resolve() looks a name up or builds
// it, build() reads one sprite, and shape() calls resolve() again for a composite part, so sprites
// may refer to others in any order. The checks return false, or null from resolve(), and callers
// pass that straight up, leaving the cause in `error`. The reader keeps a reference to the JSON,
// which must outlive it.
struct Reader {
    const json& sprites;
    std::string file;
    // Finished sprites by name. Map nodes stay put on insertion, so the pointers resolve() returns
    // survive later additions.
    std::map<std::string, SpriteDef, std::less<>> done;
    // Names being built right now, outermost first; used to detect cycles and limit depth.
    std::vector<std::string> stack;
    std::optional<LoadError> error;

    // Keeps the first error only, and returns false so that a check can report and leave in one
    // statement.
    bool fail(const std::string& ptr, std::string msg) {
        if (!error) error = LoadError{file, ptr, std::move(msg)};
        return false;
    }

    // A number within ±limit (a float, finite).
    bool number(const json& j, const std::string& ptr, float& out, float limit = kMaxUnits) {
        if (!j.is_number()) return fail(ptr, "expected a number");
        double d = j.get<double>();
        // Written as a negated "within" test so that a NaN, which fails every comparison, is
        // refused too. The check is made on the double, before narrowing to float.
        if (!(std::fabs(d) <= double(limit)))
            return fail(ptr, "out of range (-" + std::to_string(int(limit)) + " to " +
                                 std::to_string(int(limit)) + ")");
        out = float(d);
        return true;
    }
    bool vec(const json& j, const std::string& ptr, Vec2& out) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return fail(ptr, "expected [x, y]");
        return number(j[0], ptr + "/0", out.x) && number(j[1], ptr + "/1", out.y);
    }
    // Reports nothing itself: color() gives one message for the whole colour. Values outside 0 to
    // 1 pass, up to a million either way.
    bool colourPart(const json& j, float& out) {
        if (!j.is_number()) return false;
        double d = j.get<double>();
        out = float(d);
        return std::fabs(d) <= 1e6;
    }
    bool positive(const json& j, const std::string& ptr, Vec2& out) {
        if (!vec(j, ptr, out)) return false;
        if (out.x <= 0 || out.y <= 0) return fail(ptr, "expected a width and height above 0");
        return true;
    }
    // A string that isn't a valid hex colour falls through to the same error as any other wrong
    // form. With three numbers the alpha stays 1.
    bool color(const json& j, const std::string& ptr, Color& out) {
        if (j.is_string() && Color::parseHex(j.get<std::string>().c_str(), out)) return true;
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            for (size_t i = 0; i < j.size() && ok; ++i) ok = colourPart(j[i], c[i]);
            out = {c[0], c[1], c[2], c[3]};
            if (ok) return true;
        }
        return fail(ptr, "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
    }
    // Appends to `out`, and may leave some points in it when a later one fails; the caller then
    // drops the whole shape.
    bool points(const json& j, const std::string& ptr, std::vector<Vec2>& out, size_t minCount) {
        if (!j.is_array() || j.size() < minCount)
            return fail(
                ptr, "expected a list of at least " + std::to_string(minCount) + " points [x, y]");
        for (size_t i = 0; i < j.size(); ++i) {
            Vec2 p;
            if (!vec(j[i], ptr + "/" + std::to_string(i), p)) return false;
            out.push_back(p);
        }
        return true;
    }

    // Appends the shapes of one entry (a composite part brings all of its sprite's shapes).
    bool shape(const json& j, const std::string& ptr, std::vector<SpriteShape>& out) {
        if (!j.is_object()) return fail(ptr, "expected a shape object");
        static const std::set<std::string> kinds = {"rect",    "roundrect", "circle", "ellipse",
                                                    "polygon", "line",      "sprite"};
        static const std::set<std::string> common = {
            "at",      "rotation",     "scale",  "fill",  "gradient",
            "outline", "outlineWidth", "radius", "width", "color"};
        std::string kind;
        // One pass over the keys finds the kind and refuses a second kind or a misspelt key. The
        // common keys are accepted for every kind, whether or not that kind reads them.
        for (auto& [k, _] : j.items()) {
            if (kinds.count(k)) {
                if (!kind.empty())
                    return fail(ptr + "/" + jsonPointerKey(k),
                                "a shape has one kind (this one is already a " + kind + ")");
                kind = k;
            } else if (!common.count(k)) {
                return fail(ptr + "/" + jsonPointerKey(k), "unknown key '" + k + "' in a shape");
            }
        }
        if (kind.empty())
            return fail(ptr,
                        "expected one of rect, roundrect, circle, ellipse, polygon, line, sprite");
        SpriteShape s;
        const std::string kp = ptr + "/" + kind;
        if (j.contains("at") && !vec(j["at"], ptr + "/at", s.at)) return false;
        if (j.contains("rotation") && !number(j["rotation"], ptr + "/rotation", s.rotation))
            return false;
        if (j.contains("scale")) {
            if (!number(j["scale"], ptr + "/scale", s.scale, kMaxScale)) return false;
            // The scale has to stay positive, so a shape can't be mirrored or collapsed to nothing
            // through it.
            if (s.scale < kMinScale) return fail(ptr + "/scale", "expected a number above 0.0001");
        }
        if (kind == "sprite") {
            if (!j[kind].is_string()) return fail(kp, "expected a sprite name");
            const SpriteDef* inner = resolve(j[kind].get<std::string>(), kp);
            if (!inner) return false;
            // Each part is a copy, because the inner sprite stays in `done` for others to use.
            // Only its shapes are taken; its size, pivot and border play no role here.
            for (SpriteShape part : inner->shapes) {
                // Folds the outer placement into the part's own, which works as one scale and one
                // rotation because scales are uniform. With the outer at [2, 0], scale 3 and no
                // rotation, a part at [1, 0] with scale 2 ends at [5, 0] with scale 6. Rotations
                // add up and wrap, so 300 + 120 becomes 60.
                part.at = s.at + rotate(part.at * s.scale, s.rotation);
                part.rotation = std::fmod(part.rotation + s.rotation, 360.0f);
                part.scale *= s.scale;
                // Checked again after combining: two scales of 1000 are each allowed, but their
                // product of 1000000 is not.
                if (!(part.scale >= kMinScale && part.scale <= kMaxScale) ||
                    !(std::fabs(part.at.x) <= kMaxUnits && std::fabs(part.at.y) <= kMaxUnits))
                    return fail(kp, "too large or too small once composites are flattened");
                out.push_back(std::move(part));
                if (out.size() > kMaxShapes)
                    return fail(kp, "too many shapes once composites are flattened");
            }
            return true;
        }
        using K = SpriteShape::Kind;
        if (kind == "rect" || kind == "roundrect" || kind == "ellipse") {
            s.kind = kind == "rect" ? K::Rect : kind == "roundrect" ? K::RoundRect : K::Ellipse;
            if (!positive(j[kind], kp, s.size)) return false;
            if (kind == "roundrect") {
                // The default corner radius is a quarter of the shorter side: 0.25 for a 2 x 1
                // shape.
                s.radius = std::min(s.size.x, s.size.y) * 0.25f;
                if (j.contains("radius") && !number(j["radius"], ptr + "/radius", s.radius))
                    return false;
            }
        } else if (kind == "circle") {
            s.kind = K::Circle;
            if (!number(j[kind], kp, s.radius)) return false;
            if (s.radius <= 0) return fail(kp, "expected a radius above 0");
        } else if (kind == "polygon") {
            s.kind = K::Polygon;
            if (!points(j[kind], kp, s.points, 3)) return false;
        } else {
            // A line is stored as an outline alone, with "width" and "color" filling the outline
            // fields. It returns early, so the fill and outline keys below are not read for it.
            s.kind = K::Line;
            if (!points(j[kind], kp, s.points, 2)) return false;
            s.hasOutline = true;
            s.outlineWidth = 0.05f;
            if (j.contains("width") && !number(j["width"], ptr + "/width", s.outlineWidth))
                return false;
            if (j.contains("color") && !color(j["color"], ptr + "/color", s.outline)) return false;
            out.push_back(std::move(s));
            return true;
        }
        if (j.contains("fill")) {
            if (!color(j["fill"], ptr + "/fill", s.fill)) return false;
            s.hasFill = true;
        }
        // Read after "fill", so when both are given the gradient's top colour replaces the plain
        // one.
        if (j.contains("gradient")) {
            const json& g = j["gradient"];
            if (!g.is_array() || g.size() != 2)
                return fail(ptr + "/gradient", "expected [top colour, bottom colour]");
            if (!color(g[0], ptr + "/gradient/0", s.fill) ||
                !color(g[1], ptr + "/gradient/1", s.fill2))
                return false;
            s.hasFill = s.gradient = true;
        }
        if (j.contains("outline")) {
            if (!color(j["outline"], ptr + "/outline", s.outline)) return false;
            s.hasOutline = true;
        }
        // A width alone is checked and stored but does not switch the outline on; the test below
        // still wants a fill, a gradient or an "outline".
        if (j.contains("outlineWidth")) {
            if (!number(j["outlineWidth"], ptr + "/outlineWidth", s.outlineWidth)) return false;
            if (s.outlineWidth <= 0)
                return fail(ptr + "/outlineWidth", "expected a number above 0");
        }
        if (!s.hasFill && !s.hasOutline)
            return fail(ptr, "a shape needs a fill, a gradient or an outline");
        out.push_back(std::move(s));
        return true;
    }

    // Returns the finished sprite, building it first if needed, or null with `error` set. `refPtr`
    // is where the name was used, and the errors about the reference itself point there; errors
    // inside the sprite point at its own entry.
    const SpriteDef* resolve(const std::string& name, const std::string& refPtr) {
        if (auto it = done.find(name); it != done.end()) return &it->second;
        // If a contains b and b contains a, the stack is [a, b] when a is asked for again, and the
        // error points at b's reference. Without this check the recursion would run on until the
        // depth limit and give a misleading message.
        if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
            fail(refPtr, "sprite '" + name + "' contains itself");
            return nullptr;
        }
        if (stack.size() >= kMaxNesting) {
            fail(refPtr, "sprites nested too deeply (more than " + std::to_string(kMaxNesting) +
                             " inside one another)");
            return nullptr;
        }
        auto it = sprites.find(name);
        if (it == sprites.end()) {
            fail(refPtr, "no sprite '" + name + "'");
            return nullptr;
        }
        stack.push_back(name);
        SpriteDef def;
        bool ok = build(name, *it, "/sprites/" + jsonPointerKey(name), def);
        // Popped on failure as well as success, so the stack always matches the builds still in
        // progress.
        stack.pop_back();
        if (!ok) return nullptr;
        return &done.emplace(name, std::move(def)).first->second;
    }

    // The order of the steps matters: the default size is measured from the shapes, the border is
    // checked against the size, and the pixel limit needs both size and pixelsPerUnit.
    bool build(const std::string& name, const json& j, const std::string& ptr, SpriteDef& def) {
        def.name = name;
        if (!j.is_object()) return fail(ptr, "expected a sprite object with \"shapes\"");
        for (auto& [k, _] : j.items())
            if (k != "size" && k != "pivot" && k != "pixelsPerUnit" && k != "border" &&
                k != "shapes")
                return fail(ptr + "/" + jsonPointerKey(k), "unknown key '" + k + "' in a sprite");
        if (!j.contains("shapes") || !j["shapes"].is_array() || j["shapes"].empty())
            return fail(ptr + "/shapes", "expected a list of shapes");
        for (size_t i = 0; i < j["shapes"].size(); ++i)
            if (!shape(j["shapes"][i], ptr + "/shapes/" + std::to_string(i), def.shapes))
                return false;
        if (j.contains("pixelsPerUnit")) {
            if (!number(j["pixelsPerUnit"], ptr + "/pixelsPerUnit", def.pixelsPerUnit, 1000))
                return false;
            if (def.pixelsPerUnit < 1 || def.pixelsPerUnit > 1000)
                return fail(ptr + "/pixelsPerUnit", "out of range (1 to 1000)");
        }
        if (j.contains("pivot") && !vec(j["pivot"], ptr + "/pivot", def.pivot)) return false;
        if (j.contains("size")) {
            if (!positive(j["size"], ptr + "/size", def.size)) return false;
        } else {
            // Without a size the picture is just big enough for every shape, centred on 0, 0.
            Vec2 ext{0, 0};
            for (const SpriteShape& s : def.shapes) {
                using K = SpriteShape::Kind;
                std::vector<Vec2> corners = s.points;
                // Half a line's width lies outside its points, so it is added on. Other outlines
                // are drawn inside the edge and need no extra room.
                float pad = s.kind == K::Line ? s.outlineWidth * 0.5f : 0.0f;
                // Circles and ellipses are measured by their bounding box, so a rotated one may
                // get more room than it needs.
                if (s.kind != K::Polygon && s.kind != K::Line) {
                    Vec2 half = s.kind == K::Circle ? Vec2{s.radius, s.radius} : s.size * 0.5f;
                    corners = {
                        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
                }
                for (Vec2 c : corners) {
                    Vec2 p = s.at + rotate(c * s.scale, s.rotation);
                    // Keeps the farthest reach from the origin on either side, which is doubled
                    // below. A circle of radius 0.5 at [1, 0] reaches 1.5 across and 0.5 up,
                    // giving a size of 3 x 1.
                    ext.x = std::max(ext.x, std::abs(p.x) + pad * s.scale);
                    ext.y = std::max(ext.y, std::abs(p.y) + pad * s.scale);
                }
            }
            // The floor keeps both sides above zero when the shapes have no extent in one
            // direction.
            def.size = {std::max(ext.x * 2, 0.01f), std::max(ext.y * 2, 0.01f)};
        }
        if (j.contains("border")) {
            if (!number(j["border"], ptr + "/border", def.border)) return false;
            // The two borders must leave a middle to stretch: a 2 x 1 sprite needs a border below
            // 0.5.
            if (def.border < 0 || def.border * 2 >= std::min(def.size.x, def.size.y))
                return fail(ptr + "/border",
                            "expected a border from 0 to less than half the sprite's size");
        }
        if (def.pixelWidth() > kMaxPixels || def.pixelHeight() > kMaxPixels)
            return fail(ptr + "/size", "the picture would be larger than " +
                                           std::to_string(kMaxPixels) +
                                           " pixels on a side; lower pixelsPerUnit");
        return true;
    }
};

}  // namespace

SpriteLibrary::SpriteLibrary() = default;
// The background work calls find() on this library, so it is stopped before the definitions go
// away.
SpriteLibrary::~SpriteLibrary() {
    ahead_.stop();
}

// Everything is read into a separate Reader first, so a failed load leaves the current sprites and
// pictures as they were. The "format" key may be absent, but when present it must be the integer
// 1.
Status SpriteLibrary::load(const json& doc, const std::string& displayFile) {
    if (!doc.is_object()) return LoadError{displayFile, "", "expected an object with \"sprites\""};
    for (auto& [k, v] : doc.items()) {
        if (k == "format") {
            if (!v.is_number_integer() || v.get<int64_t>() != 1)
                return LoadError{displayFile, "/format", "unsupported format (expected 1)"};
        } else if (k != "sprites") {
            return LoadError{displayFile, "/" + jsonPointerKey(k), "unknown key"};
        }
    }
    if (!doc.contains("sprites") || !doc["sprites"].is_object())
        return LoadError{displayFile, "/sprites", "expected an object of sprites by name"};
    Reader r{doc["sprites"], displayFile, {}, {}, {}};
    for (auto& [name, _] : doc["sprites"].items()) {
        if (name.empty()) return LoadError{displayFile, "/sprites/", "a sprite needs a name"};
        if (!r.resolve(name, "/sprites/" + jsonPointerKey(name))) return r.error;
    }
    // The background work reads defs_, so it must stop before they are replaced. The cached
    // pictures were painted from the old definitions and go too. Pointers from an earlier find()
    // are invalid from here on, while pictures that callers share stay alive.
    ahead_.stop();
    defs_ = std::move(r.done);
    pixels_.clear();
    return {};
}

// A missing file counts as success and leaves the library unchanged; a file that is there but
// can't be read or parsed is an error.
Status SpriteLibrary::loadFile(const std::string& path, const std::string& displayFile) {
    bool missing = false;
    JsonDoc doc = readJsonFile(path, displayFile, &missing);
    if (!doc) return missing ? Status() : doc.status();
    return load(**doc, displayFile);
}

// Returns null for an unknown name. The pointer belongs to the library and lasts until the next
// successful load.
const SpriteDef* SpriteLibrary::find(std::string_view name) const {
    auto it = defs_.find(name);
    return it == defs_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : defs_) out.push_back(n);
    return out;
}

// Looks in the cache, then among the pictures prepared ahead, and paints the sprite on the spot if
// neither has it. The result is cached, so later calls share the same pixels until release(),
// adopt() or a new load. An unknown name gives null and caches nothing.
std::shared_ptr<const Pixels> SpriteLibrary::picture(std::string_view name) {
    if (auto it = pixels_.find(name); it != pixels_.end()) return it->second;
    const SpriteDef* def = find(name);
    if (!def) return nullptr;
    // Dereferences find() unchecked, which holds because the name was looked up just above.
    auto make = [this](const std::string& n) {
        return std::shared_ptr<const Pixels>(std::make_shared<Pixels>(rasteriseSprite(*find(n))));
    };
    std::string key(name);
    std::shared_ptr<const Pixels> made = ahead_.take(key, make).value_or(nullptr);
    if (!made) made = make(key);
    return pixels_.emplace(std::move(key), std::move(made)).first->second;
}

// Drops the library's hold on the picture, both cached and prepared ahead. Callers that share it
// keep theirs, and the next picture() call obtains it anew.
void SpriteLibrary::release(std::string_view name) {
    if (auto it = pixels_.find(name); it != pixels_.end()) pixels_.erase(it);
    ahead_.forget(std::string(name));
}

// Puts a ready-made picture in the cache in place of painting one, replacing any already there. A
// null picture or an unknown name is ignored.
void SpriteLibrary::adopt(std::string_view name, std::shared_ptr<const Pixels> picture) {
    if (!picture || !find(name)) return;
    ahead_.forget(std::string(name));
    pixels_.insert_or_assign(std::string(name), std::move(picture));
}

// Queues every sprite without a cached picture for background painting, and picture() collects the
// results. The work reads only the definitions; pixels_ is left to the calling side.
void SpriteLibrary::prepareAll() {
    std::vector<std::pair<long, std::string>> order;
    for (auto& [name, def] : defs_)
        if (!pixels_.count(name))
            order.push_back({-long(def.pixelWidth()) * def.pixelHeight(), name});
    std::stable_sort(order.begin(), order.end());
    std::vector<std::string> names;
    for (auto& [_, name] : order) names.push_back(name);
    // The definitions do not change while the thread runs: a new load stops it first.
    ahead_.start(std::move(names), [this](const std::string& n) {
        return std::shared_ptr<const Pixels>(std::make_shared<Pixels>(rasteriseSprite(*find(n))));
    });
}

}  // namespace vox
