// A content folder written by the test itself, for scene and template cases the shipped
// content does not have. Removed with the fixture.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/testing/Harness.h"

namespace voxtest {

class TempContent {
  public:
    TempContent() : root_(vox::testing::makeTempFolder("voxarcade-content")) {
        std::filesystem::create_directories(root_ + "/scenes");
        std::filesystem::create_directories(root_ + "/templates");
        write("settings.json", "{}");
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(root_ + "/" + relative) << text;
    }
    const std::string& root() const { return root_; }
    std::unique_ptr<vox::testing::Harness> harness() const {
        vox::testing::HarnessOptions o;
        o.contentDir = root_;
        return std::make_unique<vox::testing::Harness>(o);
    }

  private:
    std::string root_;
};

}  // namespace voxtest
