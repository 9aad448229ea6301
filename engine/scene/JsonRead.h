// Parsing content and settings files. Every JSON file the engine reads comes through here, so
// every one of them gets the same guarantees: a fault is a LoadError naming the file and where
// it is (a JSON pointer, or the line and column of broken syntax), nothing throws, nesting is
// bounded (the document can be copied, compared and destroyed without running out of stack),
// no number is infinite (1e400 is "out of range", never a silent infinity), and no object gives
// the same key twice (the pointer names the second).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/LoadError.h"

namespace vox {

// Arrays and objects inside one another, at most. Content needs a handful; the scene loader's
// own limit on nested objects is lower, so a deep scene is reported as that.
inline constexpr int kMaxJsonDepth = 256;

// A parsed document, or what is wrong with it.
using JsonDoc = Result<std::shared_ptr<const nlohmann::json>>;

// Parses `text` (shown as `displayFile` in messages).
JsonDoc parseJson(std::string_view text, const std::string& displayFile);

// Reads and parses the file at `path`. A missing file sets `*missing` (when given) and the
// error "no such file"; a folder or an unreadable file is an error too.
JsonDoc readJsonFile(const std::string& path, const std::string& displayFile,
                     bool* missing = nullptr);

// JSON pointer escaping of one key ("a/b" → "a~1b").
std::string jsonPointerKey(std::string_view key);

}  // namespace vox
