// Which of the two phone builds the platform services speak for: their ids (ad game ids and
// placements) differ between the iOS build and the Android one, and every device that is not
// iOS uses the Android ids. An engine's platform services keep which one they speak for
// (PlatformServices::setServicePlatform), so a test can pretend to be the other build.
#pragma once

namespace vox {

enum class ServicePlatform { Android, IOS };

// The device's: iOS on iOS devices, Android everywhere else.
ServicePlatform devicePlatform();

}  // namespace vox
