// The game against its real server (with PostgreSQL and Redis on loopback): a runner's best seen
// by another player, a server that goes away during play and comes back, a game killed with
// reports waiting, promo codes changed on the server, and a redeemed code counted there once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServerLink.h"
#include "engine/services/ServerSocialService.h"
#include "engine/ui/TextField.h"
#include "engine/store/ProgressStore.h"
#include "game/modes/runner/SoundSC.h"
#include "game/services/PromocodeSystem.h"
#include "game/services/ScoreReports.h"
#include "protocol/Json.h"
#include "tests/online/RealServer.h"
#include "tests/support/TempFolder.h"

using namespace vox;

namespace {

vox::testing::HarnessOptions online(const std::string& dataDir, const std::string& url) {
    vox::testing::HarnessOptions o;
    o.dataDir = dataDir;
    o.options.extra["--server"] = {url};
    return o;
}

// Frames until `done` holds, waiting real time for the server's answers (at most `seconds`, generous for a loaded machine).
bool playUntil(vox::testing::Harness& h, const std::function<bool()>& done, double seconds = 60) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        h.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

ServerLink& link(vox::testing::Harness& h) {
    return *h.engine().module<PlatformServices>()->server();
}

BoardView board(vox::testing::Harness& h, const std::string& id) {
    BoardView view;
    bool got = false;
    h.engine().module<PlatformServices>()->serverSocial()->loadBoard(id, [&](const BoardView& v) {
        view = v;
        got = true;
    });
    EXPECT_TRUE(playUntil(h, [&] { return got; }));
    return view;
}

game::PromocodeSystem* promo(vox::testing::Harness& h) {
    for (Object* o : h.world().objects())
        if (auto* p = o->get<game::PromocodeSystem>()) return p;
    return nullptr;
}

// Requests the server has answered on its promo redemption route, by its own metrics.
int redemptionRequests(const std::string& url) {
    HttpClient http;
    HttpRequest get;
    get.url = url + std::string(voxproto::kMetricsPath);
    std::string text;
    bool got = false;
    http.send(get, [&](const HttpResponse& r) {
        text = r.body;
        got = true;
    });
    for (int i = 0; i < 2000 && !got; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        http.deliver();
    }
    EXPECT_TRUE(got) << "no metrics from " << url;
    static const std::regex line(
        R"re(vox_requests_total\{route="[^"]*redeemed[^"]*",status="\d+"\} (\d+))re");
    int n = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
        n += std::stoi((*it)[1]);
    return n;
}

struct OnlineGame : ::testing::Test {
    voxtest::RealServer server;
    voxtest::TempFolder first, second;
    void SetUp() override { ASSERT_TRUE(server.ready()) << "the server did not start:\n" << server.said(); }
};

TEST_F(OnlineGame, ARunnersBestReachesAnotherPlayersLeaderboard) {
    {
        vox::testing::Harness h(online(first.path(), server.url()));
        progressStore(h.engine()).writeString("name", "Бегун");
        ASSERT_FALSE(h.loadScene("GameScene"));
        h.step();
        auto* runner = h.find("PlayerSprite")->get<game::SoundSC>();
        Contact c;
        c.otherTag = "Score";
        c.trigger = true;
        for (int i = 0; i < 3; ++i) runner->onTriggerBegin(c);
        ASSERT_TRUE(playUntil(h, [&] { return link(h).outbox().items().empty(); }));
        EXPECT_TRUE(h.logged("score submission successful"));
    }
    {
        vox::testing::Harness other(online(second.path(), server.url()));
        BoardView v = board(other, "vox_runner_best");
        EXPECT_TRUE(v.fresh);
        ASSERT_EQ(v.top.size(), 1u);
        EXPECT_EQ(v.top[0].player, "Бегун");
        EXPECT_EQ(v.top[0].score, 3);
        EXPECT_EQ(v.myRank, 0);  // the second player has no record there
    }

    // The command line sees the same board (once the second game has let go of its folder).
    std::string dump;
    std::string command = std::string(VOX_APP_PATH) + " --headless --data-dir " + second.path() +
                          " --server " + server.url() + " --dump-leaderboards 2>&1 | grep -v '^\\[info\\]'";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) dump.append(buf, n);
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0);
    EXPECT_EQ(dump, "{\"board\":\"vox_runner_best\",\"name\":\"Бегун\",\"rank\":1,\"score\":3}\n");
}

TEST_F(OnlineGame, AServerThatGoesAwayGetsEachReportOnceWhenItComesBack) {
    vox::testing::Harness h(online(first.path(), server.url()));
    ASSERT_FALSE(h.loadScene("Menu"));
    // The menu's own reports (the nickname) have gone through.
    ASSERT_TRUE(playUntil(h, [&] {
        return link(h).signedIn() && link(h).outbox().items().empty() && link(h).requestsInFlight() == 0;
    }));
    server.stop();
    for (int goal = 0; goal < 3; ++goal) game::ReportScore(h.engine(), game::kFootballGoalsBoard, 1);
    h.engine().module<PlatformServices>()->social().reportScore(4, "vox_runner_best", {});
    h.engine().module<PlatformServices>()->social().reportScore(9, "vox_runner_best", {});
    // The game plays on while the first attempt fails and the next one is put off.
    ASSERT_TRUE(playUntil(h, [&] {
        return link(h).state() == ServerState::Offline && link(h).retryDelay() > 0;
    }));
    h.stepSeconds(3);
    // Three goals, each its own share; the two bests folded into the higher one.
    EXPECT_EQ(link(h).outbox().items().size(), 4u);
    server.start();
    ASSERT_TRUE(playUntil(h, [&] { return link(h).outbox().items().empty(); }, 60));
    BoardView goals = board(h, "vox_football_goals");
    ASSERT_EQ(goals.top.size(), 1u);
    EXPECT_EQ(goals.top[0].score, 3);
    BoardView best = board(h, "vox_runner_best");
    ASSERT_EQ(best.top.size(), 1u);
    EXPECT_EQ(best.top[0].score, 9);
    EXPECT_EQ(best.myRank, 1);
}

TEST_F(OnlineGame, ReportsOfAKilledGameAreSentAfterTheNextStart) {
    server.stop();
    pid_t child = fork();
    if (child == 0) {
        {
            vox::testing::Harness h(online(first.path(), server.url()));
            game::ReportScore(h.engine(), game::kFootballGoalsBoard, 1);
            game::ReportScore(h.engine(), game::kFootballGoalsBoard, 1);
            h.engine().module<PlatformServices>()->social().reportScore(7, "vox_runner_best", {});
            h.stepSeconds(1);
            if (link(h).outbox().items().size() != 3) _exit(1);
            raise(SIGKILL);  // no goodbye: nothing is saved on the way out
        }
        _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed: " << status;
    server.start();
    vox::testing::Harness h(online(first.path(), server.url()));
    EXPECT_EQ(link(h).outbox().items().size(), 3u);
    ASSERT_TRUE(playUntil(h, [&] { return link(h).outbox().items().empty(); }));
    EXPECT_EQ(board(h, "vox_football_goals").top.at(0).score, 2);
    EXPECT_EQ(board(h, "vox_runner_best").top.at(0).score, 7);

    // A report sent again under its submission id (its answer was lost) counts once.
    OutboxItem goal;
    goal.kind = OutboxItem::Kind::Total;
    goal.target = "vox_football_goals";
    goal.score = 1;
    goal.submission = "one-goal-sent-twice";
    int answers = 0;
    link(h).report(goal, [&](bool ok) { answers += ok; });
    ASSERT_TRUE(playUntil(h, [&] { return answers == 1; }));
    link(h).report(goal, [&](bool ok) { answers += ok; });
    ASSERT_TRUE(playUntil(h, [&] { return answers == 2; }));
    EXPECT_EQ(board(h, "vox_football_goals").top.at(0).score, 3);
}

TEST_F(OnlineGame, PromoCodesChangedOnTheServerAreUsedNextStartAndKeptForOfflineStarts) {
    vox::testing::Harness h(online(first.path(), server.url()));
    ASSERT_FALSE(h.loadScene("Menu"));
    ASSERT_TRUE(playUntil(h, [&] { return promo(h) && promo(h)->promocode1 == "VOXSTART"; }));
    server.sql("UPDATE config SET value = 'НОВЫЙ2027', updated_at = now() WHERE key = 'promocode1'");
    ASSERT_FALSE(h.loadScene("Menu"));
    ASSERT_TRUE(playUntil(h, [&] { return promo(h) && promo(h)->promocode1 == "НОВЫЙ2027"; }));
    EXPECT_EQ(promo(h)->promocode4, "HUM30");

    server.stop();
    h.restart();
    h.clearLog();
    ASSERT_FALSE(h.loadScene("Menu"));
    ASSERT_TRUE(playUntil(h, [&] { return h.logged("kept from last time"); }));
    EXPECT_EQ(promo(h)->promocode1, "НОВЫЙ2027");
    EXPECT_EQ(promo(h)->promocode2, "ГОЛОС");
}

TEST_F(OnlineGame, ARedeemedCodeCountsOnceOnTheServerAndAWaitingReportIsSentOnceAfterARestart) {
    vox::testing::Harness h(online(first.path(), server.url()));
    ASSERT_FALSE(h.loadScene("Menu"));
    ASSERT_TRUE(playUntil(h, [&] {
        return promo(h) && promo(h)->promocode2 == "ГОЛОС" && link(h).outbox().items().empty() &&
               link(h).requestsInFlight() == 0;
    }));
    // Redeemed while the server is away; typed again, it pays (and reports) nothing more.
    server.stop();
    for (int i = 0; i < 2; ++i) {
        promo(h)->InputFieldPromocod.get()->setText("ГОЛОС");
        promo(h)->InputPromocod();
    }
    h.stepSeconds(1);
    ASSERT_EQ(link(h).outbox().items().size(), 1u);
    EXPECT_EQ(link(h).outbox().items()[0].kind, OutboxItem::Kind::Redemption);
    EXPECT_EQ(link(h).outbox().items()[0].target, "promocode2");

    // The game closes with the report waiting and starts again once the server is back.
    h.restart();
    ASSERT_EQ(link(h).outbox().items().size(), 1u);
    server.start();
    ASSERT_TRUE(playUntil(h, [&] {
        return link(h).outbox().items().empty() && link(h).requestsInFlight() == 0;
    }));
    ASSERT_FALSE(h.loadScene("Menu"));  // a menu start does not tell it again
    ASSERT_TRUE(playUntil(h, [&] {
        return promo(h) && promo(h)->promocode2 == "ГОЛОС" && link(h).outbox().items().empty() &&
               link(h).requestsInFlight() == 0;
    }));
    EXPECT_EQ(server.sql("SELECT promo_key || ' ' || count(*) FROM promo_redemptions GROUP BY "
                         "promo_key"),
              "promocode2 1\n");
    EXPECT_EQ(redemptionRequests(server.url()), 1);
}

TEST_F(OnlineGame, ATokenTheServerNoLongerTakesIsRenewedUnnoticed) {
    vox::testing::Harness h(online(first.path(), server.url()));
    ASSERT_FALSE(h.loadScene("Menu"));
    ASSERT_TRUE(playUntil(h, [&] { return link(h).signedIn() && link(h).outbox().items().empty(); }));
    int64_t player = link(h).playerId();
    // A token that is not the server's (its key changed, or it was tampered with).
    link(h).outbox().cache(ServerLink::kTokenKey,
                          nlohmann::json{{"server", server.url()},
                                         {"auth", voxproto::toJson(voxproto::AuthDeviceAnswer{
                                                      player, "forged.token", 4102444800})}}
                              .dump());
    h.restart();
    h.clearLog();
    bool ok = false;
    h.engine().module<PlatformServices>()->social().reportScore(12, "vox_runner_best", [&](bool r) { ok = r; });
    ASSERT_TRUE(playUntil(h, [&] { return ok; }));
    EXPECT_EQ(h.countLogged("online: signed in"), 1);
    EXPECT_EQ(link(h).playerId(), player);  // the same player, with a new token
    EXPECT_EQ(board(h, "vox_runner_best").top.at(0).score, 12);
}

}  // namespace
