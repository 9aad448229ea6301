// Reading a whole file into memory, the one way every loader does it. Whatever stands at the path
// (nothing, a folder, a file we may not read, a device that fails half-way, a file far too big)
// comes back as an error value with a short reason; nothing throws and nothing aborts.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Error.h"

namespace vox {

struct FileBytes {
    std::string bytes;  // the whole file when ok
    Status status;      // why not, for a message: "no such file", "is a folder, not a file"
    bool absent = false;  // why not is that nothing stands at the path (or none was named)

    bool ok() const { return status.ok(); }
    bool missing() const { return absent; }
};

// Content and settings files are small; a recorded voice of an hour is the largest input we take.
inline constexpr size_t kMaxReadBytes = size_t(64) << 20;

// Reads the file at `path`, failing (with no bytes kept) on anything but a readable regular file
// of at most `maxBytes`.
FileBytes readWholeFile(const std::string& path, size_t maxBytes = kMaxReadBytes);

}  // namespace vox
