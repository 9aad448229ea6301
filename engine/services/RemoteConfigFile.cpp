// Reading the local remote configuration file.
#include "engine/services/RemoteConfigFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/scene/JsonRead.h"

namespace vox {

using nlohmann::json;

// Turns a configuration file into a map of texts in three stages, each usable alone: read() loads
// the bytes, parse() makes JSON of them and fromJson() checks its shape. The first failure is
// returned as a LoadError naming `shownAs`, and `out` is assigned only after every check has
// passed.
Status RemoteConfigFile::read(const std::string& path, const std::string& shownAs,
                              RemoteConfigFile& out) {
    FileBytes file = readWholeFile(path, kMaxBytes);
    if (!file.ok()) return LoadError{shownAs, "", "cannot be read (" + file.status.message() + ")"};
    return parse(file.bytes, shownAs, out);
}

Status RemoteConfigFile::parse(std::string_view bytes, const std::string& shownAs,
                               RemoteConfigFile& out) {
    // Checked here as well because parse() can be called with bytes that never went through
    // read().
    if (bytes.size() > kMaxBytes)
        return LoadError{shownAs, "", "larger than " + std::to_string(kMaxBytes) + " bytes"};
    JsonDoc doc = parseJson(bytes, shownAs);
    if (!doc) {
        LoadError err = doc.error();
        if (err.pointer.empty()) err.message = "not valid JSON: " + err.message;
        return err;
    }
    return fromJson(**doc, shownAs, out);
}

Status RemoteConfigFile::fromJson(const json& doc, const std::string& shownAs,
                                  RemoteConfigFile& out) {
    auto err = [&](const std::string& ptr, const std::string& msg) {
        return LoadError{shownAs, ptr, msg};
    };
    if (!doc.is_object()) return err("", "expected an object with \"values\"");
    for (auto& [k, v] : doc.items()) {
        if (k == "format") {
            // The type test comes first so that get() sees only integers; 1.0 is refused, yet a
            // file with no "format" at all is accepted.
            if (!v.is_number_integer() || v.get<int64_t>() != 1)
                return err("/format", "unsupported format (expected 1)");
        } else if (k != "values") {
            return err("/" + k, "unknown key");
        }
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object())
        return err("/values", "expected an object of texts by key");
    // Filled aside, then moved over `out`, so old entries do not linger: {"a": "x", "b": 5} leaves
    // "a" in values and "b" in ignored.
    RemoteConfigFile f;
    for (auto& [k, v] : values->items()) {
        if (v.is_string())
            f.values.emplace(k, v.get<std::string>());
        else
            f.ignored.push_back(k);
    }
    out = std::move(f);
    return {};
}

}  // namespace vox
