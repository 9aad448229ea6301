// Finding the shipped content beside the executable or in the install prefix.
#include "engine/platform/ContentFolder.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace vox {

namespace fs = std::filesystem;

namespace {
std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}
}  // namespace

std::vector<std::string> contentFolderCandidates(const std::string& exeDir,
                                                 const std::string& installDataDir) {
    std::vector<std::string> out;
    auto add = [&out](const fs::path& p) {
        std::string s = p.lexically_normal().string();
        s = withoutTrailingSlash(s);
        for (const std::string& seen : out)
            if (seen == s) return;
        out.push_back(s);
    };
    if (!exeDir.empty()) {
        fs::path exe(withoutTrailingSlash(exeDir));
        add(exe / "content");
        add(exe.parent_path() / "share" / "voxarcade" / "content");
    }
    if (!installDataDir.empty()) add(fs::path(withoutTrailingSlash(installDataDir)) / "content");
    return out;
}

std::string firstContentFolder(const std::vector<std::string>& candidates) {
    std::error_code ec;
    for (const std::string& dir : candidates)
        if (fs::is_regular_file(fs::path(dir) / "scenes" / "index.json", ec)) return dir;
    return {};
}

std::vector<std::string> shippedContentCandidates() {
    std::string exeDir;
    // SDL reads the executable's real location (/proc/self/exe on Linux, the bundle elsewhere),
    // so a symlink on the PATH still leads to the folder the game was installed in.
    if (char* base = SDL_GetBasePath()) {
        exeDir = base;
        SDL_free(base);
    }
    return contentFolderCandidates(exeDir, VOX_INSTALL_DATADIR);
}

}  // namespace vox
