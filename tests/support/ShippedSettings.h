// The settings the game ships with, read as the engine reads them, for tests that build a
// service's configuration by hand but want the game's own words in it.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"

namespace voxtest {

inline nlohmann::json shippedSettings() {
    return nlohmann::json::parse(
        vox::readWholeFile(std::string(VOX_CONTENT_DIR) + "/settings.json").bytes);
}

}  // namespace voxtest
