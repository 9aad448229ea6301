// The catalogue of procedural sprites from content/sprites.json, and their pictures, rasterised
// once on first use and kept for the rest of the run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

    // Reads a sprites document; on error the library keeps what it had and the error names the
    // file and the JSON pointer of the bad value.
    std::optional<LoadError> load(const nlohmann::json& doc, const std::string& displayFile);
    // Reads `path` (missing file: an empty library, no error).
    std::optional<LoadError> loadFile(const std::string& path, const std::string& displayFile);

    const SpriteDef* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    size_t size() const { return defs_.size(); }

    // The sprite's picture, rasterised the first time it is asked for; nullptr for an unknown name.
    const Pixels* pixels(std::string_view name);

  private:
    std::map<std::string, SpriteDef, std::less<>> defs_;
    std::map<std::string, std::unique_ptr<Pixels>, std::less<>> pixels_;
};

}  // namespace vox
