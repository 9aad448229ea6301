// Reading the local remote configuration file.
#include "engine/services/RemoteConfigFile.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace vox {

using nlohmann::json;

std::optional<LoadError> RemoteConfigFile::read(const std::string& path, const std::string& shownAs,
                                                RemoteConfigFile& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return LoadError{shownAs, "", "cannot be read"};
    std::string bytes;
    char buf[8192];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, size_t(in.gcount()));
        if (bytes.size() > kMaxBytes)
            return LoadError{shownAs, "", "larger than " + std::to_string(kMaxBytes) + " bytes"};
    }
    if (in.bad()) return LoadError{shownAs, "", "cannot be read"};
    return parse(bytes, shownAs, out);
}

std::optional<LoadError> RemoteConfigFile::parse(std::string_view bytes, const std::string& shownAs,
                                                 RemoteConfigFile& out) {
    if (bytes.size() > kMaxBytes)
        return LoadError{shownAs, "", "larger than " + std::to_string(kMaxBytes) + " bytes"};
    json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) return LoadError{shownAs, "", "not valid JSON"};
    return fromJson(doc, shownAs, out);
}

std::optional<LoadError> RemoteConfigFile::fromJson(const json& doc, const std::string& shownAs,
                                                    RemoteConfigFile& out) {
    auto err = [&](const std::string& ptr, const std::string& msg) {
        return LoadError{shownAs, ptr, msg};
    };
    if (!doc.is_object()) return err("", "expected an object with \"values\"");
    for (auto& [k, v] : doc.items()) {
        if (k == "format") {
            if (!v.is_number_integer() || v.get<int64_t>() != 1)
                return err("/format", "unsupported format (expected 1)");
        } else if (k != "values") {
            return err("/" + k, "unknown key");
        }
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object())
        return err("/values", "expected an object of texts by key");
    RemoteConfigFile f;
    for (auto& [k, v] : values->items()) {
        if (v.is_string())
            f.values.emplace(k, v.get<std::string>());
        else
            f.ignored.push_back(k);
    }
    out = std::move(f);
    return std::nullopt;
}

}  // namespace vox
