// The realtime service every engine has, and its settings.
#include "engine/services/RealtimeService.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace vox {

// Finds the engine's realtime module, turns the project's settings into connection values and
// names states as text. A missing module ends the process, so callers get a reference they need
// not check, while missing settings merely leave empty strings.
RealtimeService& realtime(const Engine& engine) {
    if (auto* s = engine.module<RealtimeService>()) return *s;
    log::error("realtime service: this engine has none");
    std::abort();
}

RealtimeSettings readRealtimeSettings(const nlohmann::json& settings) {
    RealtimeSettings out;
    auto it = settings.find("realtime");
    if (it == settings.end() || !it->is_object()) return out;
    // A key that is absent or holds another type, such as a number for appId, reads as empty,
    // because get<std::string>() would throw on it.
    auto text = [&](const char* key) {
        auto v = it->find(key);
        return v != it->end() && v->is_string() ? v->get<std::string>() : std::string();
    };
    out.appId = text("appId");
    out.appVersion = text("appVersion");
    out.region = text("region");
    return out;
}

const char* realtimeStateName(RealtimeState state) {
    switch (state) {
        case RealtimeState::Offline:
            return "offline";
        case RealtimeState::Connecting:
            return "connecting";
        case RealtimeState::Connected:
            return "connected";
        case RealtimeState::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

}  // namespace vox
