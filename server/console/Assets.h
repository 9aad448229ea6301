// The console's page, style and script, built into the program from server/console/assets/ so
// the server needs no files beside it.
#pragma once

#include <string_view>

namespace voxserver::console {

struct Asset {
    std::string_view name;  // "index.html"
    std::string_view contentType;
    std::string_view bytes;
};

// The asset of that file name, or nullptr.
const Asset* findAsset(std::string_view name);

}  // namespace voxserver::console
