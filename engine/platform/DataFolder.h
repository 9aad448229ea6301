// The app's persistent data folder: SDL's per-user preference path unless overridden.
#pragma once

#include <string>

namespace vox {

// Creates the folder when missing; falls back to ./voxarcade-data when the platform has none.
std::string defaultDataFolder();
// Makes sure `dir` exists; false when it cannot be created.
bool ensureFolder(const std::string& dir);

}  // namespace vox
