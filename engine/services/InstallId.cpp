// The install id.
#include "engine/services/InstallId.h"

#include <cstdint>
#include <random>

#include "engine/store/ProgressStore.h"

namespace vox {

// The operating system's entropy, not the engine's seeded source: every install must differ even
// though the game's own random numbers repeat from run to run.
std::string randomHexId() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = device();
        for (int i = 0; i < 8; ++i, bits >>= 4) id.push_back(kHex[bits & 0xF]);
    }
    return id;
}

bool isInstallId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string installId(ProgressStore& store) {
    std::string id = store.readString(kInstallIdKey);
    if (isInstallId(id)) return id;
    id = randomHexId();
    store.writeString(kInstallIdKey, id);
    return id;
}

}  // namespace vox
