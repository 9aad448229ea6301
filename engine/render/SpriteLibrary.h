// The catalogue of procedural sprites from content/sprites.json, and their pictures, rasterised
// once (on first use, or ahead on a thread of their own) and kept for the rest of the run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/MadeAhead.h"
#include "engine/render/SpriteDef.h"
#include "engine/scene/LoadError.h"

namespace vox {

// A picture in straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class SpriteLibrary {
  public:
    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Reads a sprites document; on error the library keeps what it had and the error names the
    // file and the JSON pointer of the bad value.
    Status load(const nlohmann::json& doc, const std::string& displayFile);
    // Reads `path` (missing file: an empty library, no error).
    Status loadFile(const std::string& path, const std::string& displayFile);

    const SpriteDef* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    size_t size() const { return defs_.size(); }

    // The sprite's picture, rasterised the first time it is asked for; nullptr for an unknown name.
    const Pixels* pixels(std::string_view name) { return picture(name).get(); }
    // The same, shared: it stays valid after a new load.
    std::shared_ptr<const Pixels> picture(std::string_view name);
    // Lets go of the sprite's picture (it is rasterised again when asked for; whoever holds it
    // keeps it meanwhile).
    void release(std::string_view name);
    // Sprites whose pictures were made ahead and never asked for.
    std::vector<std::string> madeAheadNotAsked() const { return ahead_.madeNotTaken(); }
    // Puts in place a picture of the sprite rasterised elsewhere (on another thread).
    void adopt(std::string_view name, std::shared_ptr<const Pixels> picture);
    // Starts rasterising every sprite's picture on a thread of its own, the biggest first, so
    // that a scene's first frame finds its pictures made (the same pictures either way).
    void prepareAll();
    // Blocks until that thread has nothing left to make (for tests and benchmarks).
    void waitPrepared() { ahead_.waitAll(); }

  private:
    std::map<std::string, SpriteDef, std::less<>> defs_;
    std::map<std::string, std::shared_ptr<const Pixels>, std::less<>> pixels_;
    MadeAhead<std::shared_ptr<const Pixels>> ahead_;
};

}  // namespace vox
