// The API through real HTTP against a real server, PostgreSQL and Redis: sign-in, names, records
// (best-of, totals, retries counted once, ties), the board's pages and the player's neighbours,
// achievements, the configuration's ETag, and the answers to bad tokens and too many calls.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "server/Token.h"
#include "tests/server/Harness.h"

namespace {

using namespace servertest;

class ApiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = new Server(defaultOptions()); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    static Server* server_;
    Client client() { return Client(server_->port()); }
    // A board of its own per test: the suite shares one database.
    static std::string records(const std::string& board) {
        return "/v1/leaderboards/" + board + "/records";
    }
};
Server* ApiTest::server_ = nullptr;

Json submission(std::int64_t score, const std::string& id) {
    return {{"score", score}, {"submission_id", id}};
}

TEST_F(ApiTest, ADeviceIsOnePlayerWithATrimmedNameOrTheDefault) {
    Client a = client();
    std::int64_t first = a.signIn("api-a", "  Вася  ");
    std::int64_t again = a.signIn("api-a", "Другое имя");
    EXPECT_EQ(first, again);  // the name of a later sign-in does not rename
    Client b = client();
    std::int64_t other = b.signIn("api-b");
    EXPECT_NE(first, other);
    Reply named = a.put("/v1/players/me", {{"name", " Петя "}});
    ASSERT_EQ(named.status, 200) << named.text;
    EXPECT_EQ(named.body["name"], "Петя");
    EXPECT_EQ(named.body["player_id"], first);
    for (const char* bad : {"", "   ", "12345678901234567", "a\tb"}) {
        Reply r = a.put("/v1/players/me", {{"name", bad}});
        EXPECT_EQ(r.status, 400) << bad;
        EXPECT_EQ(r.body["error"]["code"], "invalid_name") << bad;
    }
    Client c = client();
    Reply r = c.post("/v1/auth/device", {{"device_id", "device-api-c"}});
    ASSERT_EQ(r.status, 200);
    c.token = r.body["token"];
    // The default name shows on the board.
    ASSERT_EQ(c.post(records("vox_skate_best"), submission(3, "d1")).status, 200);
    Reply board = c.get("/v1/leaderboards/vox_skate_best");
    EXPECT_EQ(board.body["entries"][0]["name"], "Игрок");
}

TEST_F(ApiTest, TheBestIsKeptAndARetryCountsOnce) {
    Client a = client();
    a.signIn("best-a");
    const std::string path = records("vox_runner_best");
    Reply r = a.post(path, submission(10, "run-1"));
    ASSERT_EQ(r.status, 200) << r.text;
    EXPECT_EQ(r.body["best"], 10);
    EXPECT_EQ(r.body["rank"], 1);
    EXPECT_EQ(a.post(path, submission(7, "run-2")).body["best"], 10);   // lower: best stays
    EXPECT_EQ(a.post(path, submission(15, "run-3")).body["best"], 15);  // higher: taken
    // The same id again, even with another score, counts once.
    Reply retry = a.post(path, submission(40, "run-3"));
    EXPECT_EQ(retry.status, 200);
    EXPECT_EQ(retry.body["best"], 15);

    // A total board adds every score; a retry of one adds nothing.
    const std::string goals = records("vox_football_goals");
    EXPECT_EQ(a.post(goals, submission(3, "match-1")).body["best"], 3);
    EXPECT_EQ(a.post(goals, submission(2, "match-2")).body["best"], 5);
    EXPECT_EQ(a.post(goals, submission(2, "match-2")).body["best"], 5);
    EXPECT_EQ(a.post(goals, submission(0, "match-3")).body["best"], 5);
}

TEST_F(ApiTest, EqualScoresRankByWhoReachedThemFirst) {
    Client first = client(), second = client(), better = client();
    first.signIn("tie-1", "Первый");
    second.signIn("tie-2", "Второй");
    better.signIn("tie-3", "Лучший");
    const std::string path = records("vox_high_score");
    EXPECT_EQ(first.post(path, submission(20, "s")).body["rank"], 1);
    EXPECT_EQ(second.post(path, submission(20, "s")).body["rank"], 2);
    EXPECT_EQ(better.post(path, submission(21, "s")).body["rank"], 1);
    Reply board = first.get("/v1/leaderboards/vox_high_score?limit=3");
    ASSERT_EQ(board.status, 200);
    std::vector<std::string> names;
    for (const Json& e : board.body["entries"]) names.push_back(e["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Лучший", "Первый", "Второй"}));
    // The second sending its equal score again does not pass the first.
    EXPECT_EQ(second.post(path, submission(20, "t")).body["rank"], 3);
    // The same once the rank index answers: a late equal score goes behind the earlier ones.
    ASSERT_TRUE(waitForIndex(server_->options(), "vox_high_score", "all"));
    Client late = client();
    late.signIn("tie-4", "Поздний");
    EXPECT_EQ(late.post(path, submission(20, "s")).body["rank"], 4);
    Reply around = first.get("/v1/leaderboards/vox_high_score/around/me?n=1");
    EXPECT_EQ(around.body["me"]["rank"], 2);
    ASSERT_EQ(around.body["entries"].size(), 3u);
    EXPECT_EQ(around.body["entries"][2]["name"], "Второй");
}

TEST_F(ApiTest, PagesWalkTheWholeBoardAndNeighboursSurroundThePlayer) {
    const std::string path = records("vox_high_score_weekly");
    std::vector<Client> players;
    for (int i = 0; i < 23; ++i) {
        players.push_back(client());
        players.back().signIn("page-" + std::to_string(i), "P" + std::to_string(i));
        // Scores 100, 99, ... 78: rank i+1 for player i.
        ASSERT_EQ(players.back().post(path, submission(100 - i, "x")).body["rank"], i + 1);
    }
    Client& me = players[10];
    std::set<std::int64_t> seen;
    std::string next = "/v1/leaderboards/vox_high_score_weekly?limit=10";
    std::int64_t expectRank = 1;
    int pages = 0;
    while (true) {
        Reply page = me.get(next);
        ASSERT_EQ(page.status, 200) << page.text;
        ++pages;
        for (const Json& e : page.body["entries"]) {
            EXPECT_EQ(e["rank"], expectRank++);
            EXPECT_TRUE(seen.insert(e["player_id"].get<std::int64_t>()).second);
        }
        if (page.body["next_cursor"].is_null()) break;
        next = "/v1/leaderboards/vox_high_score_weekly?limit=10&cursor=" +
               page.body["next_cursor"].get<std::string>();
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(seen.size(), 23u);

    Reply around = me.get("/v1/leaderboards/vox_high_score_weekly/around/me?n=2");
    ASSERT_EQ(around.status, 200) << around.text;
    EXPECT_EQ(around.body["me"]["rank"], 11);
    EXPECT_EQ(around.body["me"]["name"], "P10");
    ASSERT_EQ(around.body["entries"].size(), 5u);
    EXPECT_EQ(around.body["entries"][0]["rank"], 9);
    EXPECT_EQ(around.body["entries"][0]["name"], "P8");
    EXPECT_EQ(around.body["entries"][4]["score"], 88);
    // At the top there is nobody above.
    Reply top = players[0].get("/v1/leaderboards/vox_high_score_weekly/around/me?n=2");
    EXPECT_EQ(top.body["entries"].size(), 3u);
    // A player with no record has no place.
    Client none = client();
    none.signIn("page-none");
    Reply nobody = none.get("/v1/leaderboards/vox_high_score_weekly/around/me");
    EXPECT_TRUE(nobody.body["me"].is_null());
    EXPECT_TRUE(nobody.body["entries"].empty());
    // The week before keeps its own final ranking; the current week's records are not in it.
    Reply previous = me.get("/v1/leaderboards/vox_high_score_weekly?period=previous");
    ASSERT_EQ(previous.status, 200);
    EXPECT_TRUE(previous.body["entries"].empty());
    EXPECT_NE(previous.body["period"], around.body["period"]);
    EXPECT_EQ(me.get("/v1/leaderboards/vox_high_score?period=previous").status, 400);
}

TEST_F(ApiTest, AchievementsKeepTheirHighestProgress) {
    Client a = client();
    a.signIn("ach-a");
    Reply half = a.post("/v1/achievements/vox_scream_power_10", {{"progress", 50}});
    ASSERT_EQ(half.status, 200) << half.text;
    EXPECT_FALSE(half.body["unlocked"].get<bool>());
    EXPECT_EQ(a.post("/v1/achievements/vox_scream_power_10", {{"progress", 20}}).body["progress"],
              50.0);
    EXPECT_TRUE(a.post("/v1/achievements/vox_scream_power_10", {{"progress", 100}})
                    .body["unlocked"]
                    .get<bool>());
    Reply mine = a.get("/v1/achievements/me");
    ASSERT_EQ(mine.status, 200);
    ASSERT_EQ(mine.body["achievements"].size(), 5u);
    for (const Json& item : mine.body["achievements"])
        EXPECT_EQ(item["unlocked"].get<bool>(), item["id"] == "vox_scream_power_10") << item;
    EXPECT_EQ(a.post("/v1/achievements/vox_scream_power_99", {{"progress", 100}}).status, 404);
    EXPECT_EQ(a.post("/v1/achievements/vox_scream_power_5", {{"progress", 101}}).status, 400);
    EXPECT_EQ(a.post("/v1/achievements/vox_scream_power_5", {{"progress", -1}}).status, 400);
}

TEST_F(ApiTest, TheConfigurationAnswersNotModifiedToItsOwnETag) {
    Client a = client();
    a.signIn("cfg-a");
    Reply first = a.get("/v1/config");
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["values"]["promocode2"], "ГОЛОС");
    EXPECT_EQ(first.body["values"].size(), 4u);
    std::string etag = first.header("ETag");
    ASSERT_FALSE(etag.empty());
    Reply same = a.get("/v1/config", {{"If-None-Match", etag}});
    EXPECT_EQ(same.status, 304);
    EXPECT_TRUE(same.text.empty());
    // An operator changes a value: the tag changes with it.
    sql(server_->options().database, "UPDATE config SET value = 'NEW' WHERE key = 'promocode1'");
    Reply changed = a.get("/v1/config", {{"If-None-Match", etag}});
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body["values"]["promocode1"], "NEW");
    EXPECT_NE(changed.header("ETag"), etag);
}

TEST_F(ApiTest, TokensThatAreMissingForgedOrExpiredAreRefused) {
    Client a = client();
    std::int64_t player = a.signIn("tok-a");
    std::string good = a.token;
    std::ifstream keyFile(server_->options().dataDir + "/token.key");
    std::stringstream key;
    key << keyFile.rdbuf();
    std::string hex = key.str();
    hex.pop_back();
    voxserver::TokenSigner signer(hex), stranger(std::string(64, 'a'));
    std::string forgedPlayer = good;
    forgedPlayer.replace(3, std::to_string(player).size(), std::to_string(player + 1));
    const std::pair<const char*, std::string> cases[] = {
        {"missing", ""},
        {"not bearer", "Basic " + good},
        {"another player in a signed token", "Bearer " + forgedPlayer},
        {"signed by another key", "Bearer " + stranger.issue(player, 4102444800)},
        {"expired", "Bearer " + signer.issue(player, 1000)},
        {"garbage", "Bearer v1...."},
    };
    for (const auto& [what, header] : cases) {
        Client c = client();
        httplib::Headers h;
        h.emplace("Authorization", header);
        Reply r = c.send("POST", records("vox_runner_best"), submission(1, "x").dump(), h);
        EXPECT_EQ(r.status, 401) << what;
        EXPECT_EQ(r.body["error"]["code"], "unauthorized") << what;
    }
    // The key itself signs well: the rules above are the only reason for the refusals.
    Client ok = client();
    ok.token = signer.issue(player, 4102444800);
    EXPECT_EQ(ok.get("/v1/achievements/me").status, 200);
}

TEST(ApiLimits, TooManyCallsGet429WithRetryAfter) {
    ServerOptions o = defaultOptions();
    std::ifstream shipped(std::string(VOX_SOURCE_DIR) + "/server/voxarcade-server.json");
    Json config = Json::parse(shipped);
    config["requests_per_minute"] = 5;
    o.configJson = config.dump();
    Server server(o);
    Client a(server.port()), b(server.port());
    a.signIn("rate-a");
    b.signIn("rate-b");
    for (int i = 0; i < 5; ++i) ASSERT_EQ(a.get("/v1/achievements/me").status, 200) << i;
    Reply r = a.get("/v1/achievements/me");
    EXPECT_EQ(r.status, 429);
    EXPECT_EQ(r.body["error"]["code"], "rate_limited");
    int wait = std::atoi(r.header("Retry-After").c_str());
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 60);
    EXPECT_EQ(b.get("/v1/achievements/me").status, 200);  // per player

    // The limit holds over every copy: calls through another copy count, once each copy has
    // added its calls to the shared count (a tenth of a second). All in one minute's window.
    while (std::time(nullptr) % 60 > 55) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Server other(o);
    Client c(server.port()), c2(other.port());
    c.signIn("rate-c");
    c2.token = c.token;
    for (int i = 0; i < 4; ++i) ASSERT_EQ(c.get("/v1/achievements/me").status, 200) << i;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(c2.get("/v1/achievements/me").status, 200);  // the fifth in this minute
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(c2.get("/v1/achievements/me").status, 429);
}

}  // namespace
