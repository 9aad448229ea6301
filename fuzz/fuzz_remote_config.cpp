// Fuzz target: any bytes as the remote configuration's file must give its values or one error,
// never a crash; values that read must come back the same from the file written out again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/services/RemoteConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vox::RemoteConfigFile first;
    if (!vox::RemoteConfigFile::parse(bytes, "remote.json", first)) {
        if (!first.values.empty() || !first.ignored.empty()) __builtin_trap();
        return 0;
    }
    nlohmann::json values = nlohmann::json::object();
    for (auto& [k, v] : first.values) values[k] = v;
    nlohmann::json doc = {{"format", 1}, {"values", values}};
    vox::RemoteConfigFile second;
    if (!vox::RemoteConfigFile::parse(doc.dump(), "remote.json", second)) __builtin_trap();
    if (second.values != first.values || !second.ignored.empty()) __builtin_trap();
    return 0;
}
