// Three copies of the server against one database and one Redis, as behind a load balancer: a
// record written through one is ranked the same through the others at once, and a token made by
// one is good at every other.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "server/PgConsoleStore.h"
#include "server/TopCache.h"
#include "tests/server/Harness.h"

namespace {

using namespace servertest;

TEST(Cluster, ThreeCopiesAnswerAsOne) {
    ServerOptions o = defaultOptions();
    Server a(o), b(o), c(o);
    std::vector<Client> through;
    for (Server* s : {&a, &b, &c}) through.emplace_back(s->port());
    std::vector<std::string> tokens;
    for (int i = 0; i < 9; ++i) {
        Client& via = through[i % 3];
        via.signIn("cluster-" + std::to_string(i), "C" + std::to_string(i));
        tokens.push_back(via.token);
        Reply r = via.post("/v1/leaderboards/vox_skate_best/records",
                           {{"score", 100 + 10 * i}, {"submission_id", "r"}});
        ASSERT_EQ(r.status, 200) << r.text;
        // Newest is highest: rank 1 wherever it was written.
        EXPECT_EQ(r.body["rank"], 1);
        // The other two copies see it at once, in the same place.
        for (int k = 1; k <= 2; ++k) {
            Client& other = through[(i + k) % 3];
            other.token = tokens.back();
            Reply around = other.get("/v1/leaderboards/vox_skate_best/around/me?n=0");
            ASSERT_EQ(around.status, 200) << around.text;
            EXPECT_EQ(around.body["me"]["rank"], 1);
            EXPECT_EQ(around.body["me"]["score"], 100 + 10 * i);
        }
    }
    // Once the index is ready, the three still agree with each other and with the database.
    ASSERT_TRUE(waitForIndex(o, "vox_skate_best", "all"));
    for (int i = 0; i < 9; ++i)
        for (Client& via : through) {
            via.token = tokens[i];
            Reply around = via.get("/v1/leaderboards/vox_skate_best/around/me?n=0");
            EXPECT_EQ(around.body["me"]["rank"], 9 - i);
        }
    Reply top = through[1].get("/v1/leaderboards/vox_skate_best?limit=3");
    EXPECT_EQ(top.body["entries"][0]["name"], "C8");
    EXPECT_EQ(top.body["entries"][2]["name"], "C6");
}

}  // namespace

namespace {

using namespace servertest;

// Copies run on ports of their own: a copy told to listen where another already does refuses to
// start, rather than silently taking half of the other's connections.
TEST(Cluster, ACopyDoesNotShareAPortAnotherListensOn) {
    ServerOptions o = defaultOptions();
    Server first(o);
    ServerOptions again = o;
    again.extra = {"--listen", "127.0.0.1:" + std::to_string(first.port())};
    EXPECT_THROW(Server second(again), std::runtime_error);
    EXPECT_EQ(Client(first.port()).get("/v1/health").status, 200);
}

}  // namespace

namespace {

using namespace servertest;

// A board's top comes from memory for a short time: a write into it shows at once through the
// copy that took it, and through another copy once that copy's rows are older than the rule.
TEST(Cluster, AWriteIntoTheTopShowsAtOnceHereAndWithinTheCacheRuleElsewhere) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kRule = std::chrono::milliseconds(1000);
    ServerOptions o = defaultOptions();
    o.extra = {"--top-cache-ms", std::to_string(kRule.count())};
    Server a(o), b(o);
    Client viaA(a.port()), viaB(b.port());
    const std::string board = "/v1/leaderboards/vox_runner_best";
    viaA.signIn("cache-first", "First");
    ASSERT_EQ(viaA.post(board + "/records", {{"score", 100}, {"submission_id", "s"}}).status, 200);
    viaB.token = viaA.token;
    auto leader = [&](Client& via) {
        Reply top = via.get(board + "?limit=3");
        EXPECT_EQ(top.status, 200) << top.text;
        return top.body["entries"].empty() ? std::string() : top.body["entries"][0]["name"].get<std::string>();
    };
    ASSERT_EQ(leader(viaA), "First");
    auto filled = Clock::now();
    ASSERT_EQ(leader(viaB), "First");  // B keeps these rows

    Client other(a.port());
    other.signIn("cache-second", "Second");
    Reply w = other.post(board + "/records", {{"score", 200}, {"submission_id", "s"}});
    ASSERT_EQ(w.status, 200) << w.text;
    EXPECT_EQ(leader(viaA), "Second");  // the copy that took it: at once
    std::string seen = leader(viaB);
    if (Clock::now() - filled < kRule / 2) {
        EXPECT_EQ(seen, "First");  // B answers from memory
    }
    while (seen != "Second" && Clock::now() - filled < kRule + std::chrono::milliseconds(500)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen = leader(viaB);
    }
    EXPECT_EQ(seen, "Second");  // within the rule
    EXPECT_GE(Clock::now() - filled, kRule - std::chrono::milliseconds(100));

    // A rename through a copy shows on its top at once too.
    ASSERT_EQ(leader(viaA), "Second");
    ASSERT_EQ(other.put("/v1/players/me", {{"name", "Renamed"}}).status, 200);
    EXPECT_EQ(leader(viaA), "Renamed");
}

// The names around a player's rank follow the same rule: a rename through a copy shows there at
// once, through another copy once the names it holds are older than the rule.
TEST(Cluster, ARenameShowsAroundARankAtOnceHereAndWithinTheRuleElsewhere) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kRule = std::chrono::milliseconds(1000);
    ServerOptions o = defaultOptions();
    o.extra = {"--top-cache-ms", std::to_string(kRule.count())};
    Server a(o), b(o);
    Client renamer(a.port()), viaA(a.port()), viaB(b.port());
    const std::string board = "/v1/leaderboards/vox_skate_best";
    renamer.signIn("names-renamer", "Before");
    viaA.signIn("names-reader", "Reader");
    viaB.token = viaA.token;
    ASSERT_EQ(renamer.post(board + "/records", {{"score", 731050}, {"submission_id", "s"}}).status, 200);
    ASSERT_EQ(viaA.post(board + "/records", {{"score", 731049}, {"submission_id", "s"}}).status, 200);
    auto neighbour = [&](Client& via) {
        Reply r = via.get(board + "/around/me?n=1");
        EXPECT_EQ(r.status, 200) << r.text;
        for (const auto& e : r.body["entries"])
            if (e["name"] != "Reader") return e["name"].get<std::string>();
        return std::string();
    };
    ASSERT_EQ(neighbour(viaA), "Before");  // the first read starts the index's rebuild
    ASSERT_TRUE(waitForIndex(o, "vox_skate_best", "all"));
    ASSERT_EQ(neighbour(viaA), "Before");
    auto read = Clock::now();
    ASSERT_EQ(neighbour(viaB), "Before");  // B holds the name now
    ASSERT_EQ(renamer.put("/v1/players/me", {{"name", "After"}}).status, 200);
    EXPECT_EQ(neighbour(viaA), "After");  // the copy that took it: at once
    std::string seen = neighbour(viaB);
    if (Clock::now() - read < kRule / 2) {
        EXPECT_EQ(seen, "Before");  // B answers from memory
    }
    while (seen != "After" && Clock::now() - read < kRule + std::chrono::milliseconds(500)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen = neighbour(viaB);
    }
    EXPECT_EQ(seen, "After");  // within the rule
}

}  // namespace

namespace {

using namespace servertest;
namespace console = voxserver::console;

// An operator's removal through a copy's console drops that copy's cached top at once.
TEST(Cluster, ARecordRemovedThroughTheConsoleLeavesTheCachedTopAtOnce) {
    ServerOptions o = defaultOptions();
    Server server(o);  // migrates the database
    Client player(server.port());
    std::int64_t id = player.signIn("cache-cheater", "Cheater");
    ASSERT_EQ(player.post("/v1/leaderboards/vox_runner_best/records",
                          {{"score", 999}, {"submission_id", "s"}})
                  .status,
              200);
    std::string error;
    auto config =
        voxserver::loadServerConfig(VOX_SOURCE_DIR "/server/voxarcade-server.json", error);
    ASSERT_TRUE(config);
    voxserver::Pool db("dbname=" + o.database, 2);
    voxserver::RankIndex index("127.0.0.1", Stack::redisPort(), o.redisPrefix, 2);
    voxserver::TopCache cache(std::chrono::seconds(60), 101);
    voxserver::PgConsoleStore store(*config, db, index, cache, [] { return std::int64_t(0); });
    int fills = 0;
    auto leaders = [&] {
        auto rows = cache.get("vox_runner_best", "all", [&] {
            ++fills;
            auto count = sql(o.database,
                             "SELECT count(*) FROM records WHERE board = 'vox_runner_best'");
            voxserver::TopRows r;
            r.rows.resize(std::stoul(count.at(0)));
            return voxserver::Result<voxserver::TopRows>{r, {}};
        });
        return rows ? (*rows.value)->rows.size() : 99u;
    };
    EXPECT_EQ(leaders(), 1u);
    EXPECT_EQ(leaders(), 1u);  // from memory
    ASSERT_EQ(store.removeRecord("vox_runner_best", id, "op", "cheat"), console::Outcome::ok);
    EXPECT_EQ(leaders(), 0u);
    EXPECT_EQ(fills, 2);
}

}  // namespace
