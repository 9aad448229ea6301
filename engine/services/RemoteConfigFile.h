// The file the local remote configuration serves its values from:
//
//   {"format": 1, "values": {"promocode1": "ГОЛОС", "promocode2": "VOXSTART"}}
//
// Values are texts. A value of another kind is left out (and named in `ignored`), so a number
// written by mistake reads as missing rather than as a surprise. The file stands for what a
// server would send, so it is read with a size limit and never trusted to be well formed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/LoadError.h"

namespace vox {

struct RemoteConfigFile {
    static constexpr size_t kMaxBytes = 1 << 20;

    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::string> ignored;  // keys whose values are not texts

    // Reads `path` (shown as `shownAs` in errors); the error when it is missing or malformed.
    static Status read(const std::string& path, const std::string& shownAs, RemoteConfigFile& out);
    static Status parse(std::string_view bytes, const std::string& shownAs, RemoteConfigFile& out);
    static Status fromJson(const nlohmann::json& doc, const std::string& shownAs,
                           RemoteConfigFile& out);
};

}  // namespace vox
