// Quit, links, platform and data folder.
#include "engine/platform/Application.h"

#include <SDL.h>

#include <cctype>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"

namespace vox {

namespace {
// Log lines show the link as it is, except that control characters become '?'.
std::string printable(std::string_view s) {
    std::string out;
    // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
    // there and turn into '?'. Cutting at 300 bytes keeps the log line short.
    for (char c : s.substr(0, 300)) out += (unsigned char)c < 0x20 || c == 0x7f ? '?' : c;
    return out;
}
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower((unsigned char)s[i]) != prefix[i]) return false;
    return true;
}
}  // namespace

void Application::quit(Engine& engine) {
    engine.requestQuit();
}

bool Application::isOpenableLink(std::string_view url) {
    size_t rest;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest || url[rest] == '/' || url.size() > 2048)
        return false;  // a host must follow
    for (char c : url)
        if ((unsigned char)c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::openLink(const Engine& engine, const std::string& url) {
    if (!isOpenableLink(url)) {
        log::warning("Refused to open link '" + printable(url) +
                     "': only http and https links are opened");
        return false;
    }
    Display* d = engine.module<Display>();
    // An installed opener comes before the headless test, so it gets the link in headless runs
    // too, and its answer is returned.
    if (d && d->linkOpener()) return d->linkOpener()(url);
    // An engine without a display counts as headless; true here means accepted, not opened.
    if (!d || d->headless()) {
        log::info("Link " + url + " (headless run: not opened)");
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::warning("Could not open link " + url + ": " + SDL_GetError());
        return false;
    }
    log::info("Opened link " + url);
    return true;
}

PlatformKind Application::platform() {
    // These are the exact names SDL gives, "Mac OS X" included; a name not listed becomes Other.
    std::string_view p = SDL_GetPlatform();
    if (p == "Linux") return PlatformKind::Linux;
    if (p == "Windows") return PlatformKind::Windows;
    if (p == "Mac OS X") return PlatformKind::MacOS;
    if (p == "Android") return PlatformKind::Android;
    if (p == "iOS") return PlatformKind::IOS;
    return PlatformKind::Other;
}

std::string Application::platformName() {
    return SDL_GetPlatform();
}

bool Application::isMobile() {
    PlatformKind k = platform();
    return k == PlatformKind::Android || k == PlatformKind::IOS;
}

std::string Application::dataFolder(const Engine& engine) {
    return engine.dataDir();
}

}  // namespace vox
