// Which services a game gets with and without a server, how a promo code's redemption waits in
// the outbox, and what the online leaderboard page shows for a board: the top, the player's place below it with
// a neighbour each side, and, offline, the kept table with "нет связи" and the device's best.
#include <gtest/gtest.h>

#include "engine/services/ServerLink.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServerSocialService.h"
#include "engine/testing/Harness.h"
#include "tests/support/ShippedSettings.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace vox;

std::vector<std::string> texts(const std::vector<SocialOverlay::Row>& rows) {
    std::vector<std::string> out;
    for (auto& r : rows) out.push_back((r.marked ? "*" : "") + r.text);
    return out;
}

std::vector<LeaderboardEntry> top(int n) {
    std::vector<LeaderboardEntry> out;
    for (int i = 1; i <= n; ++i) out.push_back({i, "P" + std::to_string(i), 100 - i});
    return out;
}

TEST(ServerSocialRows, ShowTheTopThePlayersPlaceAndWhatIsKeptOffline) {
    ServerLink link("http://127.0.0.1:9", "", {}, {});
    // The game's words for the page, as the shipped settings give them.
    SocialConfig config;
    std::vector<std::string> problems;
    config.texts = SocialConfig::fromSettings(voxtest::shippedSettings(), problems).texts;
    ServerSocialService social(link, config, nullptr, {}, [](const std::string&) { return 0; });
    BoardView below;
    below.fresh = true;
    below.top = top(3);
    below.myRank = 7;
    below.around = {{6, "Six", 40}, {7, "Me", 39}, {8, "Eight", 38}};
    EXPECT_EQ(texts(social.rowsFor(below)),
              (std::vector<std::string>{"1. P1 — 99", "2. P2 — 98", "3. P3 — 97", "…",
                                        "6. Six — 40", "*7. Me — 39", "8. Eight — 38"}));

    BoardView inTop = below;
    inTop.myRank = 2;
    inTop.around = {{1, "P1", 99}, {2, "P2", 98}, {3, "P3", 97}};
    EXPECT_EQ(texts(social.rowsFor(inTop)),
              (std::vector<std::string>{"1. P1 — 99", "*2. P2 — 98", "3. P3 — 97"}));

    BoardView offline;
    offline.top = top(1);
    offline.localBest = 42;
    EXPECT_EQ(texts(social.rowsFor(offline)),
              (std::vector<std::string>{"нет связи", "1. P1 — 99", "*твой рекорд: 42"}));

    BoardView nothing;
    nothing.fresh = true;
    EXPECT_EQ(texts(social.rowsFor(nothing)), (std::vector<std::string>{"Пока нет рекордов"}));
    nothing.fresh = false;
    EXPECT_EQ(texts(social.rowsFor(nothing)),
              (std::vector<std::string>{"нет связи", "Пока нет рекордов"}));
}

}  // namespace

namespace {

// Without a server the game keeps to the device: no link, no HTTP worker, the local services.
TEST(ServerChoice, NoServerMeansNoNetworkAndTheLocalServices) {
    vox::testing::Harness local;
    ASSERT_NE(local.engine().module<PlatformServices>(), nullptr);
    EXPECT_EQ(local.engine().module<PlatformServices>()->server(), nullptr);
    EXPECT_NE(local.engine().module<PlatformServices>()->localSocial(), nullptr);
    EXPECT_NE(local.engine().module<PlatformServices>()->localRemoteConfig(), nullptr);
}

TEST(ServerChoice, AServerFromTheCommandLineReplacesTheLocalServices) {
    vox::testing::HarnessOptions o;
    o.options.extra["--server"] = {"http://127.0.0.1:9/"};
    vox::testing::Harness online(o);
    ServerLink* link = online.engine().module<PlatformServices>()->server();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->url(), "http://127.0.0.1:9");
    EXPECT_EQ(online.engine().module<PlatformServices>()->localSocial(), nullptr);
    EXPECT_NE(online.engine().module<PlatformServices>()->serverSocial(), nullptr);
}

}  // namespace

namespace {

// A redemption folds only into a waiting one of the same key: never into another key's, nor
// into a report of another kind to a target of the same name. It is kept across a restart.
TEST(OutboxRedemption, FoldsOnlyIntoTheSameKeyAndOutlivesARestart) {
    voxtest::TempFolder dir;
    auto item = [](OutboxItem::Kind kind, const std::string& target) {
        OutboxItem i;
        i.kind = kind;
        i.target = target;
        i.submission = "s-" + target;
        return i;
    };
    {
        Outbox box(dir.file("progress.db"));
        int64_t first = box.add(item(OutboxItem::Kind::Redemption, "promocode2"));
        EXPECT_EQ(box.add(item(OutboxItem::Kind::Redemption, "promocode2")), first);
        // The same key again while the first is on its way: the one on its way says it all.
        EXPECT_EQ(box.add(item(OutboxItem::Kind::Redemption, "promocode2"), first), first);
        box.add(item(OutboxItem::Kind::Redemption, "promocode3"));
        box.add(item(OutboxItem::Kind::Score, "promocode2"));
        box.add(item(OutboxItem::Kind::Redemption, "promocode2"));
        ASSERT_EQ(box.items().size(), 3u);
    }
    Outbox again(dir.file("progress.db"));
    ASSERT_EQ(again.items().size(), 3u);
    EXPECT_EQ(again.items()[0].kind, OutboxItem::Kind::Redemption);
    EXPECT_EQ(again.items()[0].target, "promocode2");
    EXPECT_EQ(again.items()[1].kind, OutboxItem::Kind::Redemption);
    EXPECT_EQ(again.items()[1].target, "promocode3");
    EXPECT_EQ(again.items()[2].kind, OutboxItem::Kind::Score);
}

}  // namespace
