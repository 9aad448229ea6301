// A content folder for driving the shipped voice-input template on its own: the shipped content
// (templates, sprites, sounds, settings, fonts) plus one scene, "VoiceProbe", with a camera and
// the template. The benchmark measures the voice input alone with it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing/Harness.h"

namespace voicetest {

inline constexpr const char* kProbeScene = "VoiceProbe";

// Made in a fresh temporary folder; the caller removes it.
inline std::string makeVoiceProbeContent() {
    namespace fs = std::filesystem;
    const fs::path shipped = VOX_CONTENT_DIR;
    const fs::path dir = vox::testing::makeTempFolder("voxarcade-voice");
    for (const auto& entry : fs::directory_iterator(shipped)) {
        if (entry.path().filename() == "scenes") continue;
        std::error_code ec;
        fs::create_symlink(entry.path(), dir / entry.path().filename(), ec);
        if (ec)
            fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive, ec);
    }
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "index.json") << R"({ "scenes": ["VoiceProbe"] })";
    std::ofstream(dir / "scenes" / "VoiceProbe.json") << R"({
  "format": 1,
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "camera": { "size": 5 } },
    { "template": "VoiceInput" }
  ]
})";
    return dir.string();
}

}  // namespace voicetest
