// Which kind of device the game runs on. A few services pick their identifiers by it (the ad
// placements differ between the two phone stores), so tests can pretend to be another device.
#pragma once

#include <optional>
#include <string_view>

namespace vox {

enum class PlatformKind { Desktop, Android, IOS };

// The device we run on, or the one a test pretends to be.
PlatformKind platformKind();
// Pretends to run on `kind` (nullopt: the real device again).
void overridePlatformKind(std::optional<PlatformKind> kind);
const char* platformKindName(PlatformKind kind);

}  // namespace vox
