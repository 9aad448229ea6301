// The services' full-screen views as a player meets them: what is drawn, the close button, a
// tap on the advert, the back key, and a tap beside the social panel.
#include <gtest/gtest.h>

#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/LocalSocialService.h"
#include "engine/services/OverlayLayout.h"
#include "engine/services/PlatformServices.h"
#include "engine/testing/InputDriver.h"

using namespace vox;
namespace vt = vox::testing;

namespace {

// Plays the part of someone facing the full-screen advert and the social panel, with clicks, keys
// and rendered pixels. Each advert test initializes the service, loads a placement, lets time pass
// and shows it, while a listener records what the advert reports. Positions come mostly from the
// shared layout, so clicks land where the views draw their parts. Endings reach the listener in a
// later step, which is why a test steps once more after closing before it reads the record.
struct Ending : AdShowListener {
    std::vector<std::string> heard;
    void onAdClicked(const std::string&) override { heard.push_back("clicked"); }
    void onAdShowCompleted(const std::string&, AdCompletion c) override {
        heard.push_back(adCompletionName(c));
    }
};

struct ServiceOverlayTest : ::testing::Test {
    vt::Harness h;
    LocalAdService& ads = *h.engine().module<PlatformServices>()->localAds();
    LocalSocialService& social = *h.engine().module<PlatformServices>()->localSocial();
    Ending ending;

    void showAdvert(const char* placement) {
        ads.initialize("g", true, nullptr);
        ads.load(placement, nullptr);
        // Loading takes time to finish, so a second passes before the placement is shown.
        h.stepSeconds(1);
        ads.show(placement, &ending);
        h.step();
    }
    Vec2 closeButton() const { return OverlayLayout::adCloseButton().center(); }
};

TEST_F(ServiceOverlayTest, TheAdvertClosesFromItsButtonOnceItShows) {
    showAdvert("Rewarded_Android");
    vt::clickAt(h, closeButton());
    vt::pressKey(h, Key::Escape);
    EXPECT_TRUE(ads.overlay().visible());  // no close button yet: the press does nothing
    vt::clickAt(h, {960, 500});            // a tap on the advert itself
    h.stepSeconds(2);
    vt::clickAt(h, closeButton());
    EXPECT_FALSE(ads.overlay().visible());
    h.step();
    // One click is recorded, the tap on the advert: the early press where the button was still to
    // appear counts neither as a click nor as a close.
    EXPECT_EQ(ending.heard, (std::vector<std::string>{"clicked", "Skipped"}));
}

TEST_F(ServiceOverlayTest, TheBackKeyClosesAnAdvertOnceItMay) {
    showAdvert("Interstitial_Android");
    // Long enough for closing to be allowed and short enough that the advert is still up; in the
    // last test it has ended by itself after 5 seconds.
    h.stepSeconds(2.5);
    vt::pressKey(h, Key::Escape);
    EXPECT_FALSE(ads.overlay().visible());
    h.step();
    EXPECT_EQ(ending.heard, std::vector<std::string>{"Skipped"});
}

// An advert that may go on screen any frame has its pictures made ahead, unseen: the frame that
// shows it makes none (no text rendered then, no picture waited for).
TEST_F(ServiceOverlayTest, AnAdvertThatMayShowHasItsPicturesMadeAheadUnseen) {
    auto& render = *h.engine().module<RenderModule>();
    Painter& painter = render.capture().painter();
    render.capture();
    render.capture();
    ads.initialize("g", true, nullptr);
    ads.load("Interstitial_Android", nullptr);
    h.stepSeconds(1);
    size_t texts = painter.cachedTextCount();
    render.capture();
    EXPECT_GT(painter.cachedTextCount(), texts);  // made while it is loaded
    render.capture();
    EXPECT_EQ(painter.stats().draws, 0);  // unseen: the frame is as still as before
    texts = painter.cachedTextCount();
    ads.show("Interstitial_Android", &ending);
    h.step();
    render.capture();
    EXPECT_TRUE(ads.overlay().visible());
    EXPECT_GT(painter.stats().draws, 0);
    EXPECT_EQ(painter.cachedTextCount(), texts);
}

TEST_F(ServiceOverlayTest, TheSocialViewClosesFromItsButtonABackKeyOrATapBeside) {
    // The engine is held from the step after the view opens. The lambda returns nothing, which is
    // what allows an ASSERT inside it.
    auto open = [&] {
        social.showAchievements();
        h.step();
        ASSERT_TRUE(h.engine().held());
    };
    // The five configured achievements. The panel and its button are laid out from the row count,
    // so another number would put the clicks in the wrong place.
    size_t rows = 5;
    open();
    vt::clickAt(h, OverlayLayout::socialPanel(rows).center());  // on the list: stays
    EXPECT_TRUE(social.overlay().visible());
    vt::clickAt(h, OverlayLayout::socialCloseButton(rows).center());
    EXPECT_FALSE(social.overlay().visible());
    open();
    vt::clickAt(h, {40, 40});
    EXPECT_FALSE(social.overlay().visible());
    open();
    vt::pressKey(h, Key::Escape);
    EXPECT_FALSE(social.overlay().visible());
    // The hold is let go in the step after the view closes.
    h.step();
    EXPECT_FALSE(h.engine().held());
}

TEST_F(ServiceOverlayTest, TheHouseAdvertCoversTheFrameAndSaysTestInTestMode) {
    showAdvert("Interstitial_Android");
    OffscreenCanvas& shot = vt::renderFrame(h);
    ASSERT_TRUE(shot.valid());
    // A pixel by the corner shows that the advert reaches the edge of the frame. It is copied out,
    // so rendering another frame later does not change it.
    Rgba8 sky = shot.pixel(5, 5);
    // Six units in from the badge's corner, to read its red fill and not its edge.
    Vec2 badge = OverlayLayout::adTestBadge().min() + Vec2{6, 6};
    Rgba8 red = shot.pixel(int(badge.x), int(badge.y));
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.g, 80);
    EXPECT_LT(sky.r, 60);
    EXPECT_GT(sky.b, 60);
    h.stepSeconds(5);
    ASSERT_FALSE(ads.overlay().visible());
    EXPECT_FALSE(vt::renderFrame(h).pixel(5, 5) == sky);
}

}  // namespace
