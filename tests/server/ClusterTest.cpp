// Three copies of the server against one database and one Redis, as behind a load balancer: a
// record written through one is ranked the same through the others at once, and a token made by
// one is good at every other.
#include <gtest/gtest.h>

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
