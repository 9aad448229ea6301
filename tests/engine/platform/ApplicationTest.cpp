// Screen and application requests: links, the resolution that keeps full screen, keep awake,
// quit and the data folder.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Harness.h"

using namespace vox;

namespace {

// Each test builds its own Harness and passes its engine to the Application and Screen calls, then
// reads the outcome back from the Display module, the engine or the harness's log. Links are the
// one table-driven part: a case pairs a URL with whether it must reach the opener.
struct LinkCase {
    const char* url;
    bool opened;
};

TEST(ApplicationTest, OnlyHttpAndHttpsLinksAreOpened) {
    vox::testing::Harness h;
    std::vector<std::string> opened;
    // Returning true makes an accepted link succeed, so a false from openLink can only come from
    // its refusal.
    h.engine().module<Display>()->setLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (LinkCase c :
         {LinkCase{"https://example.org/vox", true}, LinkCase{"HTTP://example.org", true},
          LinkCase{" ", false}, LinkCase{"", false}, LinkCase{"file:///etc/passwd", false},
          LinkCase{"javascript:alert(1)", false}, LinkCase{"https://", false},
          LinkCase{"https:///path", false}, LinkCase{"https://example.org/a b", false},
          LinkCase{"https://example.org/\n--flag", false},
          LinkCase{" https://example.org", false}}) {
        // An earlier case's URL or warning would otherwise satisfy the checks of a later one.
        opened.clear();
        h.clearLog();
        EXPECT_EQ(Application::openLink(h.engine(), c.url), c.opened) << c.url;
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
        if (!c.opened) {
            EXPECT_TRUE(h.logged("Refused to open link", LogLevel::Warning)) << c.url;
        }
    }
}

TEST(ApplicationTest, AHeadlessRunOpensNothingButSaysWhichLink) {
    vox::testing::Harness h;
    // No opener is set here, yet the call still reports success.
    EXPECT_TRUE(Application::openLink(h.engine(), "https://example.org"));
    EXPECT_TRUE(h.logged("Link https://example.org (headless run: not opened)"));
}

TEST(ApplicationTest, ResolutionKeepsTheFullScreenStateAndKeepAwakeIsRemembered) {
    vox::testing::Harness h;
    Display* d = h.engine().module<Display>();
    Screen::setFullScreen(h.engine(), true);
    // Resolution is set once with full screen on and once with it off, so forcing either state
    // would fail one round.
    Screen::setResolution(h.engine(), 1920, 1080);
    EXPECT_TRUE(Screen::fullScreen(h.engine()));
    EXPECT_EQ(d->requestedWidth(), 1920);
    Screen::setFullScreen(h.engine(), false);
    Screen::setResolution(h.engine(), 1280, 720);
    EXPECT_FALSE(Screen::fullScreen(h.engine()));
    EXPECT_EQ(d->requestedHeight(), 720);
    EXPECT_EQ(Screen::width(), 1920);  // the canvas the game lays out on stays the same
    EXPECT_EQ(Screen::height(), 1080);
    // Checked before the call to show that keep awake starts off.
    EXPECT_FALSE(Screen::keepAwake(h.engine()));
    Screen::setKeepAwake(h.engine(), true);
    EXPECT_TRUE(Screen::keepAwake(h.engine()));
}

TEST(ApplicationTest, QuitEndsTheRunAndTheDataFolderIsTheEngines) {
    vox::testing::Harness h;
    EXPECT_EQ(Application::dataFolder(h.engine()), h.dataDir());
    // The expected value is fixed, so this passes only where platform() reports Linux.
    EXPECT_EQ(Application::platform(), PlatformKind::Linux);
    EXPECT_FALSE(Application::isMobile());
    // Quitting returns to the caller and leaves a request on the engine, read without another
    // step.
    Application::quit(h.engine());
    EXPECT_TRUE(h.engine().quitRequested());
}

}  // namespace
