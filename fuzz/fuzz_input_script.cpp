// Fuzz target: any bytes as an --input-script file must give a script or one error, never a
// crash, and a script that loads must play to its end.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/scene/JsonRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vox::JsonDoc parsed =
        vox::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), "script.json");
    if (!parsed) {
        if (parsed.message().empty()) __builtin_trap();
        return 0;
    }
    const nlohmann::json& doc = **parsed;
    vox::log::setEcho(false);
    vox::InputScript script;
    if (!vox::InputScript::parse(doc, "script.json", script)) return 0;
    std::vector<vox::InputEvent> out;
    auto locate = [](const std::string& name) -> std::optional<vox::Vec2> {
        if (name.size() % 2) return std::nullopt;
        return vox::Vec2{float(name.size()), 1};
    };
    for (double t = 0; t < 4000 && !script.finished(); t += 0.5) script.take(t, locate, out);
    script.take(1e9, locate, out);
    if (!script.finished()) __builtin_trap();
    vox::log::clearCaptured();
    return 0;
}
