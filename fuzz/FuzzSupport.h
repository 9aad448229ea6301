// What the engine-wide fuzz targets share: a content folder that is the shipped content with one
// file of the fuzzer's choosing in it (so the input goes through the same reading, parsing,
// loading and frames as the real file would), and a quiet log.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Content.h"

namespace voxfuzz {

namespace fs = std::filesystem;

// A folder mirroring the shipped content through links, except the folders named in
// `ownFolders`, which are real folders (of links) so a file can be added to them.
inline std::string mirrorContent(std::initializer_list<const char*> ownFolders) {
    std::string tmpl = (fs::temp_directory_path() / "voxfuzz-content-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    fs::path root = tmpl;
    fs::path shipped = VOX_CONTENT_DIR;
    for (const auto& entry : fs::directory_iterator(shipped)) {
        std::string name = entry.path().filename().string();
        bool own = false;
        for (const char* f : ownFolders) own = own || name == f;
        if (!own) {
            fs::create_symlink(entry.path(), root / name);
            continue;
        }
        fs::create_directory(root / name);
        for (const auto& inner : fs::directory_iterator(entry.path()))
            fs::create_symlink(inner.path(), root / name / inner.path().filename());
    }
    return root.string();
}

// Replaces the file at `path` with the input bytes (not through a link into the real content).
inline void writeInput(const std::string& path, const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove(path, ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace voxfuzz
