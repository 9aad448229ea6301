// Replacing a small file so that a crash or a power cut at any moment leaves either the old
// file or the new one, never a torn mixture: write a temporary file in the same folder, flush it
// to the disk, rename it over the old one, then flush the folder so the rename itself is kept.
//
// Every write has a temporary file of its own, created exclusively, so two copies of the game
// saving the same file at once never write into one another's: each rename puts one whole
// version in place, and a reader sees the old file or a new one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Error.h"

namespace vox {

// Writes `bytes` as the new content of `path`. When any step fails, the old file is untouched
// and no temporary file is left.
Status replaceFileAtomically(const std::string& path, std::string_view bytes);

// The temporary files of `path` lying in its folder ("PlayerPrefs.txt.tmp-<pid>-<n>", and the
// older shared "PlayerPrefs.txt.tmp").
std::vector<std::string> atomicTemporaries(const std::string& path);

// Removes the temporary files of `path` left by writers that are gone: a crashed or killed
// game, or one whose file is older than an hour. Those of a writer still running stay. Returns
// how many were removed.
int removeStaleTemporaries(const std::string& path);

}  // namespace vox
