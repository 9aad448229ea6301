// Record writes committed in groups: many submissions of many players in one transaction, each
// answered as if it had been alone. Retries (also two in one group) count once, totals add every counted
// submission, a banned player's submission is refused while the rest of its group counts, and a
// submission the database refuses fails alone.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/Token.h"
#include "tests/server/Harness.h"

namespace {

using namespace servertest;

TEST(GroupCommit, EachSubmissionOfAGroupIsAnsweredAsIfItWereAlone) {
    ServerOptions o = defaultOptions();
    o.configJson = unlimitedConfig();
    o.extra = {"--commit-groups", "1"};  // one group at a time: the others queue into the next
    Server server(o);
    constexpr int kPlayers = 12, kRounds = 15;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::int64_t> ids;
    for (int p = 0; p < kPlayers; ++p) {
        clients.push_back(std::make_unique<Client>(server.port()));
        ids.push_back(clients.back()->signIn("group-" + std::to_string(p)));
    }
    // Player 0 is banned; the last one writes as a player the database does not have (its
    // token is signed with the server's key): the database refuses its rows, and only its.
    sql(o.database, "INSERT INTO player_bans (player_id, reason, operator_name) VALUES (" +
                        std::to_string(ids[0]) + ", 'test', 'test')");
    std::ifstream keyFile(o.dataDir + "/token.key");
    std::stringstream key;
    key << keyFile.rdbuf();
    std::string hex = key.str();
    hex.pop_back();
    clients.back()->token = voxserver::TokenSigner(hex).issue(ids.back() + 1000, 4102444800);

    // Two connections per player send the same submissions at the same time: the copies land in
    // one group or in two, and count once either way.
    std::vector<std::unique_ptr<Client>> twins;
    for (int p = 0; p < kPlayers; ++p) {
        twins.push_back(std::make_unique<Client>(server.port()));
        twins.back()->token = clients[p]->token;
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 2 * kPlayers; ++t)
        writers.emplace_back([&, t] {
            int p = t / 2;
            Client& c = t % 2 ? *twins[p] : *clients[p];
            int expected = p == 0 ? 403 : p == kPlayers - 1 ? 500 : 200;
            for (int round = 1; round <= kRounds; ++round) {
                std::string id = "r" + std::to_string(round);
                Reply total = c.post("/v1/leaderboards/vox_football_goals/records",
                                     {{"score", 2}, {"submission_id", id}});
                if (total.status != expected) ++wrong;
                // Every round this connection sent counted, once, whoever's copy counted it.
                if (expected == 200 && (total.body["best"] < 2 * round ||
                                        total.body["best"] > 2 * kRounds))
                    ++wrong;
                if (t % 2) continue;
                Reply best = c.post("/v1/leaderboards/vox_runner_best/records",
                                    {{"score", 100 * p + round}, {"submission_id", "b" + id}});
                if (best.status != expected) ++wrong;
                if (expected == 200 && best.body["best"] != 100 * p + round) ++wrong;
            }
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(wrong, 0);

    // The board as the database and the index have it: player p leads player p - 1.
    Client reader(server.port());
    reader.token = clients[1]->token;
    Reply top = reader.get("/v1/leaderboards/vox_runner_best?limit=20");
    ASSERT_EQ(top.status, 200) << top.text;
    ASSERT_EQ(top.body["entries"].size(), static_cast<size_t>(kPlayers - 2));
    for (int rank = 1; rank <= kPlayers - 2; ++rank) {
        const Json& e = top.body["entries"][rank - 1];
        EXPECT_EQ(e["player_id"], ids[kPlayers - 1 - rank]);
        EXPECT_EQ(e["score"], 100 * (kPlayers - 1 - rank) + kRounds);
    }
    Reply mine = reader.get("/v1/leaderboards/vox_football_goals/around/me?n=0");
    EXPECT_EQ(mine.body["me"]["score"], 2 * kRounds);
    EXPECT_EQ(sql(o.database, "SELECT count(*) FROM submissions"),
              std::vector<std::string>{std::to_string((kPlayers - 2) * kRounds * 2)});
    EXPECT_EQ(sql(o.database, "SELECT DISTINCT score FROM records WHERE board = 'vox_football_goals'"),
              std::vector<std::string>{std::to_string(2 * kRounds)});
}

}  // namespace
