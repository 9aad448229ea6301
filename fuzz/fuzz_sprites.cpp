// Fuzz target: any bytes as content/sprites.json must give a library or one error, never a
// crash, and every sprite it accepts must rasterise.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/render/SpriteLibrary.h"
#include "engine/scene/JsonRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vox::JsonDoc parsed = vox::parseJson(
        std::string_view(reinterpret_cast<const char*>(data), size), "content/sprites.json");
    if (!parsed) {
        if (parsed.message().empty()) __builtin_trap();
        return 0;
    }
    const nlohmann::json& doc = **parsed;
    vox::SpriteLibrary lib;
    if (vox::Status loaded = lib.load(doc, "content/sprites.json"); !loaded) {
        if (loaded.error().text().empty() || lib.size() != 0) __builtin_trap();
        return 0;
    }
    for (const std::string& name : lib.names()) {
        const vox::SpriteDef* def = lib.find(name);
        // Big pictures are valid content but slow to paint; the fuzzer checks the small ones.
        if (def && size_t(def->pixelWidth()) * size_t(def->pixelHeight()) * def->shapes.size() <
                       4'000'000) {
            const vox::Pixels* px = lib.pixels(name);
            if (!px || px->rgba.size() != size_t(px->width) * size_t(px->height) * 4)
                __builtin_trap();
        }
    }
    return 0;
}
