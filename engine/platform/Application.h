// The application as the game sees it: quit, open a link, which platform it runs on, and the
// folder where the player's progress is kept.
#pragma once

#include <string>
#include <string_view>

namespace vox {

class Engine;

enum class PlatformKind { Linux, Windows, MacOS, Android, IOS, Other };

class Application {
  public:
    // Ends the program after this frame.
    static void quit(Engine& engine);
    // Opens an http or https link in the system's browser. Anything else (another scheme, a
    // blank, spaces or control characters) is refused with a log line; false then. Headless
    // runs log the link and open nothing.
    static bool openLink(const Engine& engine, const std::string& url);
    // Whether openLink would accept the link.
    static bool isOpenableLink(std::string_view url);
    static PlatformKind platform();
    static std::string platformName();
    static bool isMobile();
    // The persistent data folder (--data-dir, or the per-user folder of the platform).
    static std::string dataFolder(const Engine& engine);
};

}  // namespace vox
