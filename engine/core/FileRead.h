// Reading a whole file into memory, the one way every loader does it. Whatever stands at the path
// (nothing, a folder, a file we may not read, a device that fails half-way, a file far too big)
// comes back as an error value with a short reason; nothing throws and nothing aborts.
#pragma once

#include <cstddef>
#include <string>

namespace vox {

struct FileBytes {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Failed;
    std::string bytes;  // the whole file when Ok
    std::string error;  // why not, for a message: "no such file", "is a folder, not a file"

    bool ok() const { return status == Status::Ok; }
    bool missing() const { return status == Status::Missing; }
};

// Content and settings files are small; a recorded voice of an hour is the largest input we take.
inline constexpr size_t kMaxReadBytes = size_t(64) << 20;

// Reads the file at `path`, failing (with no bytes kept) on anything but a readable regular file
// of at most `maxBytes`.
FileBytes readWholeFile(const std::string& path, size_t maxBytes = kMaxReadBytes);

}  // namespace vox
