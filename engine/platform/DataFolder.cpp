// Data folder lookup.
#include "engine/platform/DataFolder.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace vox {

std::string defaultDataFolder() {
    if (char* p = SDL_GetPrefPath("VoxArcade", "voxarcade")) {
        // Copied first, because SDL's buffer must be released with SDL_free.
        std::string dir(p);
        SDL_free(p);
        while (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
        return dir;
    }
    std::string dir = "voxarcade-data";
    ensureFolder(dir);
    return dir;
}

bool ensureFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories returns false for a folder that already exists, so the result comes from
    // this check, which also rejects a plain file of that name.
    return std::filesystem::is_directory(dir, ec);
}

}  // namespace vox
