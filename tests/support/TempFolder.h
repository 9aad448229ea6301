// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileRead.h"
#include "engine/testing/Harness.h"

namespace voxtest {

class TempFolder {
  public:
    TempFolder() : path_(vox::testing::makeTempFolder("voxarcade-store")) {}
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    return vox::readWholeFile(path).bytes;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace voxtest
