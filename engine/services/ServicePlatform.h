// Which of the two phone builds the platform services speak for: their ids (ad game ids and
// placements) differ between the iOS build and the Android one, and every device that is not
// iOS uses the Android ids. Tests can pretend to be the other build.
#pragma once

#include <optional>

namespace vox {

enum class ServicePlatform { Android, IOS };

// iOS on iOS devices, Android everywhere else, unless a test says otherwise.
ServicePlatform servicePlatform();
void overrideServicePlatform(std::optional<ServicePlatform> platform);

}  // namespace vox
