// Fuzz target: any bytes as an --input-script file must give a script or one error, never a
// crash, and a script that loads must play to its end.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc =
        nlohmann::json::parse(reinterpret_cast<const char*>(data),
                              reinterpret_cast<const char*>(data) + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    vox::log::setEcho(false);
    vox::InputScript script;
    if (vox::InputScript::parse(doc, "script.json", script)) return 0;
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
