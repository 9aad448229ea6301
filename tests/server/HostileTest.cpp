// Requests a hostile client would send, through the real server: every one is answered with a
// JSON error (never a stack trace or a database's words), changes nothing it should not, and
// leaves the server serving. Slow senders are cut off; connections over the cap are refused.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/server/Harness.h"

namespace {

using namespace servertest;

// One server and one database serve all tests of this fixture, so what a test writes stays for the
// next. Each test signs in a device of its own, and none may put a score on vox_runner_best, which
// BadBodiesGet400AsJson expects to find empty.
class HostileTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ServerOptions o = defaultOptions();
        // A short deadline for whole requests, so that ASlowSenderIsCutOff can see it pass within
        // seconds.
        o.extra = {"--request-timeout", "2"};
        server_ = new Server(o);
    }
    static void TearDownTestSuite() {
        // Deleting the object is what stops the server process; a static pointer left alone would
        // not run the destructor.
        delete server_;
        server_ = nullptr;
    }
    static Server* server_;
    void expectJsonError(const Reply& r, int status, const std::string& what) {
        EXPECT_EQ(r.status, status) << what << ": " << r.text;
        // ASSERT leaves only this helper, not the calling test, so one bad answer does not keep
        // the remaining cases from running. It also guards the lookups below: a request without an
        // answer has a null body.
        ASSERT_TRUE(r.body.is_object()) << what << ": " << r.text;
        EXPECT_TRUE(r.body["error"]["code"].is_string()) << what;
        EXPECT_TRUE(r.body["error"]["message"].is_string()) << what;
        // The search is case-sensitive, hence both "SQL" and "sql". "syntax" also catches a JSON
        // parser's own error text passed on to the client.
        for (const char* leak : {"SQL", "sql", "postgres", "syntax", "relation", "exception"})
            EXPECT_EQ(r.text.find(leak), std::string::npos) << what << " leaks: " << r.text;
    }
};
Server* HostileTest::server_ = nullptr;

TEST_F(HostileTest, BadBodiesGet400AsJson) {
    Client a(server_->port());
    // signIn throws unless it gets 200, so this also shows that Cyrillic in valid UTF-8 is
    // accepted; the names refused below fail for other reasons than being non-ASCII.
    a.signIn("hostile-a", "Честный");
    const std::string records = "/v1/leaderboards/vox_runner_best/records";
    // Some bodies are not JSON at all, NaN and Infinity among them; others, like 1e30, parse well
    // and must fail on type or range. The null-byte case gives its length, 32, because a string
    // built from the pointer alone would end at the null, after 11 characters.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"score\": 1,"},
        {"an array", "[1, 2, 3]"},
        {"a string", "\"score\""},
        {"score as text", R"({"score":"10","submission_id":"a"})"},
        {"fractional score", R"({"score":10.5,"submission_id":"a"})"},
        {"huge score", R"({"score":1e30,"submission_id":"a"})"},
        {"beyond 64 bits", R"({"score":99999999999999999999999,"submission_id":"a"})"},
        {"NaN", R"({"score":NaN,"submission_id":"a"})"},
        {"Infinity", R"({"score":Infinity,"submission_id":"a"})"},
        {"negative", R"({"score":-5,"submission_id":"a"})"},
        {"over the board's range", R"({"score":100001,"submission_id":"a"})"},
        {"no submission id", R"({"score":5})"},
        {"SQL as submission id", R"({"score":5,"submission_id":"1'; DROP TABLE records;--"})"},
        {"empty body", ""},
        {"null bytes", std::string("{\"score\":5,\0\"submission_id\":\"a\"}", 32)},
    };
    for (const auto& [what, body] : cases)
        expectJsonError(a.send("POST", records, body), 400, what);

    // The byte ff never occurs in UTF-8, and c0 af is a two-byte spelling of "/", which must be
    // written in one. In the raw strings the escapes reach the server as typed, so its JSON parser
    // has to decode them.
    const std::pair<const char*, std::string> names[] = {
        {"invalid UTF-8", "{\"name\":\"\xff\xfe\"}"},
        {"overlong UTF-8", "{\"name\":\"\xc0\xaf\"}"},
        {"escaped control", R"({"name":"a\u0007b"})"},
        {"escaped lone surrogate", R"({"name":"\ud800"})"},
        {"number", R"({"name":5})"},
    };
    // Uses send(), since put() would throw on the invalid bytes before anything was sent.
    for (const auto& [what, body] : names)
        expectJsonError(a.send("PUT", "/v1/players/me", body), 400, what);

    const std::pair<const char*, std::string> devices[] = {
        {"SQL device id", R"({"device_id":"x' OR '1'='1"})"},
        {"short device id", R"({"device_id":"abc"})"},
        {"device id as number", R"({"device_id":12345678})"},
    };
    // The endpoint is called directly because signIn would put "device-" in front and make the
    // short id long enough to hide the case.
    for (const auto& [what, body] : devices)
        expectJsonError(a.send("POST", "/v1/auth/device", body), 400, what);

    // SQL in a name is only a name: kept as typed, and the tables are all still there.
    Reply named = a.put("/v1/players/me", {{"name", "');DROP TABLE x"}});
    // ASSERT, because the body is worth reading only after a success.
    ASSERT_EQ(named.status, 200) << named.text;
    EXPECT_EQ(named.body["name"], "');DROP TABLE x");
    // The count comes from the catalog, so a dropped table would lower it even if the server still
    // answered. sql() returns text, hence "5" in quotes.
    EXPECT_EQ(sql(server_->options().database,
                  "SELECT count(*) FROM information_schema.tables WHERE table_name IN "
                  "('players','records','submissions','achievements','config')")[0],
              "5");
    // None of the refused writes reached a board.
    EXPECT_TRUE(a.get("/v1/leaderboards/vox_runner_best").body["entries"].empty());
}

// Unknown paths and board names give 404; a known board with a bad parameter gives 400. The client
// is signed in, so the around/me case is not about a missing token.
TEST_F(HostileTest, PathTricksAndOddMethodsFindNothing) {
    Client a(server_->port());
    a.signIn("hostile-b");
    const std::pair<std::string, int> cases[] = {
        {"/v1/leaderboards/../config", 404},
        {"/v1/leaderboards/..%2Fconfig", 404},
        {"/v1/leaderboards/vox_high_score%00", 404},
        {"/v1/leaderboards/VOX_HIGH_SCORE", 404},
        {"/v1/leaderboards/vox_high_score'%20OR%201=1--", 404},
        {"/v1//leaderboards/vox_high_score", 404},
        {"/v1/leaderboards/" + std::string(5000, 'a'), 404},
        {"/v1/leaderboards/vox_high_score?limit=0", 400},
        {"/v1/leaderboards/vox_high_score?limit=101", 400},
        {"/v1/leaderboards/vox_high_score?limit=-1", 400},
        {"/v1/leaderboards/vox_high_score?limit=1e3", 400},
        {"/v1/leaderboards/vox_high_score?cursor=1.2", 400},
        {"/v1/leaderboards/vox_high_score?cursor=a.b.c", 400},
        {"/v1/leaderboards/vox_high_score?period=last", 400},
        {"/v1/leaderboards/vox_high_score/around/me?n=51", 400},
        {"/etc/passwd", 404},
    };
    for (const auto& [path, status] : cases) expectJsonError(a.get(path), status, path);
    // The path exists but not for this method, so the answer is 405 and not 404.
    expectJsonError(a.send("DELETE", "/v1/config", ""), 405, "DELETE of the configuration");
    expectJsonError(a.send("POST", "/v1/achievements/me", R"({"progress":1})"), 404, "POST to me");
    // A method the library does not know at all, straight on the wire.
    std::string raw = rawExchange(
        server_->port(), "BREW /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 2);
    // rfind with position 0 looks only at the start, so this is a "begins with" check. Raw bytes
    // are used to send a method name that no client helper offers.
    EXPECT_EQ(raw.rfind("HTTP/1.1 400", 0), 0u) << raw;
    EXPECT_NE(raw.find("{\"error\""), std::string::npos) << raw;
}

TEST_F(HostileTest, OversizedBodiesAndHeadersAreRefusedAndTheServerStaysUp) {
    Client a(server_->port());
    a.signIn("hostile-c");
    // The wrapper adds 11 bytes to the 71,680 letters: 71,691 in all. It is valid JSON, so only
    // its size can be the reason for refusal.
    std::string big = R"({"name":")" + std::string(70 * 1024, 'a') + R"("})";
    expectJsonError(a.send("PUT", "/v1/players/me", big), 413, "a 70 KiB body");
    std::string hugeHeader = "GET /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\nX-Big: " +
                             std::string(100 * 1024, 'b') + "\r\n\r\n";
    std::string r1 = rawExchange(server_->port(), hugeHeader, 2);
    // Both outcomes are accepted: when a server closes with unread bytes still arriving, the
    // connection may be reset and its answer lost.
    EXPECT_TRUE(r1.empty() || r1.rfind("HTTP/1.1 4", 0) == 0) << r1.substr(0, 200);
    std::string manyHeaders = "GET /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
    // Each header is tiny, but together they come to 228,890 bytes, so a limit on single lines
    // would not stop them.
    for (int i = 0; i < 20000; ++i) manyHeaders += "X-" + std::to_string(i) + ": y\r\n";
    manyHeaders += "\r\n";
    std::string r2 = rawExchange(server_->port(), manyHeaders, 2);
    EXPECT_EQ(r2.rfind("HTTP/1.1 431", 0), 0u) << r2.substr(0, 200);
    // Promises almost a gigabyte and sends two bytes. The 413 must come from the declared length,
    // as the rest of the body never arrives.
    std::string lying =
        "POST /v1/auth/device HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: "
        "999999999\r\n\r\n{}";
    std::string r3 = rawExchange(server_->port(), lying, 2);
    EXPECT_EQ(r3.rfind("HTTP/1.1 413", 0), 0u) << r3;
    // A new client opens a new connection, which shows that the server still accepts them after
    // the refusals.
    EXPECT_EQ(Client(server_->port()).get("/v1/health").status, 200);
}

// The request is 251 bytes long, about 25 s at this pace, so it cannot run out before the 2 s
// deadline.
TEST_F(HostileTest, ASlowSenderIsCutOff) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server_->port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // A byte every 100 ms: each read is quick, the request never ends. The server's deadline
    // is 2 s for the whole request.
    std::string request =
        "POST /v1/auth/device HTTP/1.1\r\nHost: x\r\nX-Padding: " + std::string(200, 'p');
    auto start = std::chrono::steady_clock::now();
    bool cut = false;
    for (char c : request) {
        // The cut can show in two ways: as a failed send here, or as end of stream or an error in
        // the recv below.
        if (::send(s, &c, 1, MSG_NOSIGNAL) != 1) {
            cut = true;
            break;
        }
        // The poll both sets the pace and watches for the server's reaction.
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[256];
            // Received bytes, such as an error answer, do not count as the cut; the loop goes on
            // until the connection really closes.
            if (recv(s, buf, sizeof buf, 0) <= 0) {
                cut = true;
                break;
            }
        }
    }
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(s);
    EXPECT_TRUE(cut) << "still connected after " << took << " s";
    // The 2 s deadline plus 2 s of slack for a busy machine.
    EXPECT_LT(took, 4.0);
    EXPECT_EQ(Client(server_->port()).get("/v1/health").status, 200);
}

// Starts a server of its own, because limits this low would get in the way of the shared fixture.
TEST(HostileLimits, ConnectionsOverTheCapGet503AtOnce) {
    ServerOptions o = defaultOptions();
    o.extra = {"--threads", "2", "--max-connections", "2"};
    Server server(o);
    // Two clients hold both workers with kept-alive connections.
    Client a(server.port()), b(server.port());
    // httplib connects on the first request, not in the constructor. Without these two calls no
    // connection would be held and the third would be served.
    ASSERT_EQ(a.get("/v1/health").status, 200);
    ASSERT_EQ(b.get("/v1/health").status, 200);
    auto start = std::chrono::steady_clock::now();
    // The request does not ask for a close; rawExchange returns as soon as the announced length is
    // in.
    std::string third = rawExchange(server.port(), "GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n", 2);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(third.rfind("HTTP/1.1 503", 0), 0u) << third;
    EXPECT_NE(third.find("Retry-After: 1"), std::string::npos);
    // A whole answer: the body is as long as its header says, and is the usual error.
    auto split = third.find("\r\n\r\n");
    auto lengthAt = third.find("Content-Length: ");
    ASSERT_NE(split, std::string::npos);
    ASSERT_NE(lengthAt, std::string::npos);
    std::string body = third.substr(split + 4);
    // The number lies between the 16 characters of the header's name and the carriage return: for
    // "Content-Length: 57" that leaves 18 - 16 = 2 characters.
    EXPECT_EQ(std::to_string(body.size()),
              third.substr(lengthAt + 16, third.find('\r', lengthAt) - lengthAt - 16));
    EXPECT_EQ(Json::parse(body, nullptr, false).value("/error/code"_json_pointer, ""),
              "unavailable");
    // Well below the 2 s that rawExchange would wait, so the refusal did not queue for a free
    // worker.
    EXPECT_LT(took, 1.0);
    // Asked over a connection already held, since a new one would be refused too and raise the
    // counter.
    Reply metrics = a.get("/metrics");
    EXPECT_NE(metrics.text.find("vox_rejected_connections_total 1"), std::string::npos);
}

}  // namespace
