// Replacing a small file so that a crash or a power cut at any moment leaves either the old
// file or the new one, never a torn mixture: write a temporary file in the same folder, flush it
// to the disk, rename it over the old one, then flush the folder so the rename itself is kept.
#pragma once

#include <string>
#include <string_view>

namespace vox {

// The temporary file used while `path` is replaced (one per file, reused by the next try).
std::string atomicTempPath(const std::string& path);

// Writes `bytes` as the new content of `path`; false with `error` set when any step fails, in
// which case the old file is untouched.
bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace vox
