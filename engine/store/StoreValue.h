// One value of the progress store: a 32-bit integer, a 32-bit float or a string, and the key it
// sits under. Shared by the store, its database file and the dump.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vox {

using StoreValue = std::variant<int32_t, float, std::string>;

struct StoreEntry {
    std::string key;
    StoreValue value;
};

// "int", "float" or "string": the names the dump prints.
inline const char* storeTypeName(const StoreValue& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

}  // namespace vox
