// Faults under load, on the real processes: a server killed with SIGKILL while writing keeps
// every write it acknowledged; a PostgreSQL restart gives 503s and then recovers by itself; a
// Redis flushed or killed changes no rank (the database answers) and the index is rebuilt.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "tests/server/Harness.h"

namespace {

using namespace servertest;
using Clock = std::chrono::steady_clock;

TEST(Faults, EveryAcknowledgedWriteSurvivesAKill9) {
    ServerOptions o = defaultOptions();
    o.configJson = unlimitedConfig();
    auto server = std::make_unique<Server>(o);
    struct Acked {
        std::int64_t player;
        std::string submission;
        std::int64_t score;
    };
    std::mutex m;
    std::vector<Acked> acked;
    std::atomic<bool> stop{false};
    // Signed in before the load starts, so the kill finds every writer writing.
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::int64_t> players;
    for (int w = 0; w < 8; ++w) {
        clients.push_back(std::make_unique<Client>(server->port()));
        players.push_back(clients.back()->signIn("kill-" + std::to_string(w)));
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&, w] {
            Client& c = *clients[w];
            std::int64_t player = players[w];
            // Bounded: at most 2,000 writes each, and none after the first failed one.
            for (int i = 1; i <= 2000 && !stop; ++i) {
                std::string id = "w" + std::to_string(w) + "-" + std::to_string(i);
                Reply r = c.post("/v1/leaderboards/vox_skate_best/records",
                                 {{"score", i}, {"submission_id", id}});
                if (r.status != 200) break;
                std::lock_guard lock(m);
                acked.push_back({player, id, i});
            }
        });
    // The kill comes once enough writes are acknowledged to prove something, however slow the
    // disk is today (and after 15 s at the most).
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    auto ackedSoFar = [&] {
        std::lock_guard lock(m);
        return acked.size();
    };
    while (ackedSoFar() < 200 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server->kill9();
    stop = true;
    for (auto& t : writers) t.join();
    ASSERT_GT(acked.size(), 50u) << "too few writes to prove anything";
    std::set<std::string> stored;
    for (const std::string& row :
         sql(o.database, "SELECT player_id || ':' || submission_id FROM submissions"))
        stored.insert(row);
    std::map<std::int64_t, std::int64_t> best;
    for (const Acked& a : acked) {
        EXPECT_TRUE(stored.count(std::to_string(a.player) + ":" + a.submission)) << a.submission;
        best[a.player] = std::max(best[a.player], a.score);
    }
    for (const auto& [player, score] : best) {
        auto rows = sql(o.database,
                        "SELECT score FROM records WHERE player_id = " + std::to_string(player));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_GE(std::stoll(rows[0]), score);
    }
}

TEST(Faults, APostgresRestartGives503AndRecoversWithin5s) {
    ServerOptions o = defaultOptions();
    o.configJson = unlimitedConfig();
    Server server(o);
    std::atomic<bool> stop{false};
    std::mutex m;
    std::map<int, int> statuses;
    std::atomic<std::int64_t> lastOkNs{0};
    // Signed in before the database goes, however long that takes on a loaded machine (a sign-in
    // during the outage is rightly refused).
    std::vector<std::unique_ptr<Client>> clients;
    for (int w = 0; w < 4; ++w) {
        clients.push_back(std::make_unique<Client>(server.port()));
        clients.back()->signIn("restart-" + std::to_string(w));
    }
    std::vector<std::thread> load;
    for (int w = 0; w < 4; ++w)
        load.emplace_back([&, w] {
            Client& c = *clients[w];
            for (int i = 0; i < 100000 && !stop; ++i) {
                Reply r = (i % 2)
                              ? c.get("/v1/leaderboards/vox_runner_best/around/me")
                              : c.post("/v1/leaderboards/vox_runner_best/records",
                                       {{"score", i}, {"submission_id", "p" + std::to_string(i)}});
                {
                    std::lock_guard lock(m);
                    ++statuses[r.status];
                }
                if (r.status == 200)
                    lastOkNs = Clock::now().time_since_epoch().count();
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    // The load is under way (answered) before the database goes, however slow the start was.
    auto bound = Clock::now() + std::chrono::seconds(30);
    while (lastOkNs.load() == 0 && Clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(Stack::run("pg-stop"), 0);
    {
        // The outage is seen by the health check (within a generous bound).
        Client probe(server.port());
        int health = 0;
        for (auto until = Clock::now() + std::chrono::seconds(10);
             (health = probe.get("/v1/health").status) != 503 && Clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(health, 503);
    }
    ASSERT_EQ(Stack::run("pg-start"), 0);
    auto back = Clock::now();
    // Recovered: an answer of 200 within 5 s of the database being back, without a restart.
    while (lastOkNs.load() < back.time_since_epoch().count() &&
           Clock::now() - back < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    double took = std::chrono::duration<double>(Clock::now() - back).count();
    stop = true;
    for (auto& t : load) t.join();
    EXPECT_LT(took, 5.0);
    EXPECT_GT(statuses[503], 0) << "the outage was not seen";
    for (const auto& [status, n] : statuses)
        EXPECT_TRUE(status == 200 || status == 503) << n << " answers of " << status;
    EXPECT_EQ(Client(server.port()).get("/v1/health").status, 200);
}

// The rank of every player as the server says it, through around/me.
std::vector<std::int64_t> ranksOf(std::vector<Client>& players) {
    std::vector<std::int64_t> ranks;
    for (Client& p : players) {
        Reply r = p.get("/v1/leaderboards/vox_high_score/around/me?n=1");
        ranks.push_back(r.status == 200 && r.body["me"].is_object()
                            ? r.body["me"]["rank"].get<std::int64_t>()
                            : -1);
    }
    return ranks;
}

TEST(Faults, RanksStayRightWhenRedisIsFlushedOrKilled) {
    ServerOptions o = defaultOptions();
    Server server(o);
    std::vector<Client> players;
    std::vector<std::int64_t> expected;
    for (int i = 0; i < 30; ++i) {
        players.emplace_back(server.port());
        players.back().signIn("redis-" + std::to_string(i));
        // Scores 1000, 990, ... with every third equal to the one before (ties by arrival).
        int score = 1000 - 10 * (i - i % 3 / 2);
        ASSERT_EQ(players.back()
                      .post("/v1/leaderboards/vox_high_score/records",
                            {{"score", score}, {"submission_id", "a"}})
                      .status,
                  200);
        expected.push_back(i + 1);
    }
    ASSERT_TRUE(waitForIndex(o, "vox_high_score", "all"));
    EXPECT_EQ(ranksOf(players), expected);

    Stack::redis("FLUSHALL");
    EXPECT_EQ(ranksOf(players), expected);  // from the database meanwhile
    EXPECT_TRUE(waitForIndex(o, "vox_high_score", "all")) << "the index was not rebuilt";
    EXPECT_EQ(ranksOf(players), expected);

    ASSERT_EQ(Stack::run("redis-kill"), 0);
    EXPECT_EQ(ranksOf(players), expected);
    // A record written while Redis is away ranks right too, then and after.
    Reply up = players[29].post("/v1/leaderboards/vox_high_score/records",
                                {{"score", 5000}, {"submission_id", "b"}});
    EXPECT_EQ(up.status, 200);
    EXPECT_EQ(up.body["rank"], 1);
    std::vector<std::int64_t> after = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                       17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 1};
    EXPECT_EQ(ranksOf(players), after);
    EXPECT_EQ(Client(server.port()).get("/v1/health").status, 200);
    ASSERT_EQ(Stack::run("redis-start"), 0);
    EXPECT_EQ(ranksOf(players), after);
    EXPECT_TRUE(waitForIndex(o, "vox_high_score", "all"))
        << "the index was not rebuilt: " << players[0].get("/metrics").text
        << Stack::redis("KEYS '" + o.redisPrefix + "*'");
    EXPECT_EQ(ranksOf(players), after);
    Reply metrics = players[0].get("/metrics");
    EXPECT_NE(metrics.text.find("vox_index_errors_total"), std::string::npos);
}

}  // namespace
