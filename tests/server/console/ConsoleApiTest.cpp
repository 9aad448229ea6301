// The console's routes over an in-memory store: sign-in and the lock, sessions, CSRF, and what
// each page reads and changes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/console/ConsoleApi.h"
#include "server/console/Password.h"
#include "server/console/Secrets.h"
#include "tests/server/console/FakeConsoleStore.h"

namespace voxserver::console {
namespace {

using Json = nlohmann::json;

class FakeMetrics : public MetricsSource {
  public:
    std::vector<RouteMetrics> now;
    std::vector<RouteMetrics> readMetrics() override { return now; }
};

class ConsoleApiTest : public ::testing::Test {
  protected:
    FakeConsoleStore store;
    FakeMetrics metrics;
    std::int64_t clock = 1'800'000'000;
    std::unique_ptr<ConsoleApi> api;
    std::string cookie, csrf;

    void SetUp() override {
        static const std::string hash = hashPassword("right-password-1");
        bool created = false;
        store.upsertOperator("anna", hash, created);
        store.players = {{7, "Крумпо", false, 0}, {8, "cheater", false, 0}};
        store.boards["jump_top"] = {{1, 8, "cheater", 99999, 5}, {2, 7, "Крумпо", 42, 6}};
        ConsoleOptions o;
        o.boards = {{"jump_top", "Прыжки"}, {"runner_best", "Бег"}};
        o.now = [this] { return clock; };
        api = std::make_unique<ConsoleApi>(store, &metrics, o);
    }

    ConsoleResponse call(const std::string& method, const std::string& path,
                         const std::string& body = "", bool withCsrf = true,
                         std::map<std::string, std::string> extra = {}) {
        ConsoleRequest r;
        r.method = method;
        auto q = path.find('?');
        r.path = path.substr(0, q);
        if (q != std::string::npos) {
            std::string query = path.substr(q + 1);
            auto eq = query.find('=');
            r.query[query.substr(0, eq)] = query.substr(eq + 1);
        }
        r.body = body;
        r.headers["host"] = "127.0.0.1:8787";
        if (!body.empty() || method != "GET") r.headers["content-type"] = "application/json";
        if (!cookie.empty()) r.headers["cookie"] = "theme=dark; " + cookie;
        if (withCsrf && !csrf.empty()) r.headers["x-csrf-token"] = csrf;
        for (auto& [k, v] : extra) r.headers[k] = v;
        return api->handle(r);
    }

    ConsoleResponse signIn(const std::string& password, const std::string& name = "anna") {
        return call("POST", "/console/api/signin",
                    Json{{"name", name}, {"password", password}}.dump());
    }

    void signedIn() {
        ConsoleResponse r = signIn("right-password-1");
        ASSERT_EQ(r.status, 200) << r.body;
        for (auto& [k, v] : r.headers)
            if (k == "Set-Cookie") cookie = v.substr(0, v.find(';'));
        csrf = Json::parse(r.body)["csrf"];
    }

    static std::string errorCode(const ConsoleResponse& r) {
        return Json::parse(r.body)["error"]["code"];
    }
};

TEST_F(ConsoleApiTest, PageIsServedFromTheProgramWithAStrictPolicy) {
    for (std::string path :
         {"/console", "/console/", "/console/console.js", "/console/console.css"}) {
        ConsoleResponse r = call("GET", path);
        EXPECT_EQ(r.status, 200) << path;
        EXPECT_FALSE(r.body.empty()) << path;
        bool csp = false;
        for (auto& [k, v] : r.headers)
            csp = csp || (k == "Content-Security-Policy" &&
                          v.find("script-src 'self'") != std::string::npos);
        EXPECT_TRUE(csp) << path;
    }
    EXPECT_NE(call("GET", "/console").contentType.find("text/html"), std::string::npos);
    EXPECT_EQ(call("GET", "/console/nothing.js").status, 404);
    EXPECT_EQ(call("GET", "/console/../server.key").status, 404);
    EXPECT_EQ(call("POST", "/console/").status, 405);
    EXPECT_TRUE(ConsoleApi::owns("/console"));
    EXPECT_TRUE(ConsoleApi::owns("/console/api/session"));
    EXPECT_FALSE(ConsoleApi::owns("/consolex"));
    EXPECT_FALSE(ConsoleApi::owns("/v1/config"));
}

TEST_F(ConsoleApiTest, SignInGivesAStrictCookieAndTheSessionsCsrfToken) {
    ConsoleResponse r = signIn("right-password-1");
    ASSERT_EQ(r.status, 200) << r.body;
    std::string setCookie;
    for (auto& [k, v] : r.headers)
        if (k == "Set-Cookie") setCookie = v;
    for (const char* part : {"vox_console=", "HttpOnly", "SameSite=Strict", "Path=/console"})
        EXPECT_NE(setCookie.find(part), std::string::npos) << setCookie;
    EXPECT_EQ(Json::parse(r.body)["operator"], "anna");
    // The database keeps the session's hash, not the id the browser holds.
    std::string id = setCookie.substr(12, setCookie.find(';') - 12);
    ASSERT_EQ(store.sessions.size(), 1u);
    EXPECT_NE(store.sessions.begin()->first, id);
    EXPECT_EQ(r.body.find(id), std::string::npos);
}

TEST_F(ConsoleApiTest, WrongPasswordsAndUnknownNamesLookAlikeAndTheFifthLocks) {
    ConsoleResponse unknown = signIn("right-password-1", "boris");
    EXPECT_EQ(unknown.status, 401);
    for (int i = 1; i < kMaxWrongPasswords; ++i) {
        ConsoleResponse r = signIn("wrong-password");
        EXPECT_EQ(r.status, 401) << i;
        EXPECT_EQ(r.body, unknown.body);
    }
    ConsoleResponse fifth = signIn("wrong-password");
    EXPECT_EQ(fifth.status, 429);
    EXPECT_EQ(errorCode(fifth), "locked");
    clock += 60;
    EXPECT_EQ(signIn("right-password-1").status, 429) << "the right password waits out the lock";
    clock += kLockDuration.count();
    EXPECT_EQ(signIn("right-password-1").status, 200);
    EXPECT_EQ(store.operators[0].gate.wrongPasswords, 0);
    EXPECT_TRUE(store.sessions.size() == 1);
}

TEST_F(ConsoleApiTest, EveryCallNeedsALiveSessionCookie) {
    const std::vector<std::pair<std::string, std::string>> calls = {
        {"GET", "/console/api/session"},
        {"GET", "/console/api/config"},
        {"PUT", "/console/api/config/promocode2"},
        {"GET", "/console/api/boards/jump_top"},
        {"GET", "/console/api/players?q=a"},
        {"PUT", "/console/api/players/8/ban"},
        {"GET", "/console/api/health"},
        {"GET", "/console/api/audit"}};
    for (auto& [m, path] : calls) {
        EXPECT_EQ(call(m, path, "{\"value\":\"x\"}").status, 401) << m << " " << path;
        // A player's bearer token is no way in.
        EXPECT_EQ(call(m, path, "{\"value\":\"x\"}", true,
                       {{"authorization", "Bearer eyJwbGF5ZXIiOjd9.c2ln"}})
                      .status,
                  401)
            << path;
    }
    signedIn();
    EXPECT_EQ(call("GET", "/console/api/session").status, 200);
    std::string forged = cookie;
    forged.back() = forged.back() == 'A' ? 'B' : 'A';
    std::swap(forged, cookie);
    EXPECT_EQ(call("GET", "/console/api/session").status, 401);
    std::swap(forged, cookie);
    clock += 9 * 60 * 60;
    EXPECT_EQ(call("GET", "/console/api/session").status, 401) << "sessions expire";
    clock -= 9 * 60 * 60;
    EXPECT_EQ(call("POST", "/console/api/signout", "{}").status, 200);
    EXPECT_EQ(call("GET", "/console/api/session").status, 401) << "signing out ends the session";
}

TEST_F(ConsoleApiTest, ChangesWithoutTheSessionsCsrfTokenAreRefused) {
    signedIn();
    const std::string body = Json{{"value", "ЗИМА"}, {"reason", "test"}}.dump();
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"PUT", "/console/api/config/promocode2"},
        {"DELETE", "/console/api/config/promocode2"},
        {"DELETE", "/console/api/boards/jump_top/records/8"},
        {"PUT", "/console/api/players/8/ban"},
        {"DELETE", "/console/api/players/8/ban"},
        {"POST", "/console/api/signout"}};
    std::string other = csrfTokenFor(newSessionId());
    for (auto& [m, path] : changes) {
        EXPECT_EQ(call(m, path, body, false).status, 403) << m << " " << path;
        EXPECT_EQ(call(m, path, body, false, {{"x-csrf-token", other}}).status, 403) << path;
        EXPECT_EQ(call(m, path, body, true, {{"content-type", "text/plain"}}).status, 403) << path;
        EXPECT_EQ(call(m, path, body, true, {{"origin", "https://evil.example"}}).status, 403)
            << path;
    }
    EXPECT_TRUE(store.config.empty());
    EXPECT_EQ(store.boards["jump_top"].size(), 2u);
    EXPECT_FALSE(store.players[1].banned);
    EXPECT_TRUE(store.audit.empty());
    EXPECT_EQ(call("PUT", "/console/api/config/promocode2", body, true,
                   {{"origin", "http://127.0.0.1:8787"}})
                  .status,
              200);
    // Signing in is a change too: only from our own page.
    cookie.clear();
    csrf.clear();
    EXPECT_EQ(call("POST", "/console/api/signin",
                   Json{{"name", "anna"}, {"password", "right-password-1"}}.dump(), false,
                   {{"content-type", "application/x-www-form-urlencoded"}})
                  .status,
              403);
}

TEST_F(ConsoleApiTest, ConfigurationChangesAreListedWithWhoAndHistory) {
    signedIn();
    store.redeemed = {{"promocode2", 3}};
    ASSERT_EQ(call("PUT", "/console/api/config/promocode2", "{\"value\":\"ЗИМА2027\"}").status,
              200);
    ASSERT_EQ(call("PUT", "/console/api/config/promocode2", "{\"value\":\"ВЕСНА\"}").status, 200);
    ASSERT_EQ(call("PUT", "/console/api/config/ad_interval", "{\"value\":\"12\"}").status, 200);
    ASSERT_EQ(call("DELETE", "/console/api/config/ad_interval", "{}").status, 200);
    EXPECT_EQ(call("DELETE", "/console/api/config/ad_interval", "{}").status, 404);

    Json list = Json::parse(call("GET", "/console/api/config").body);
    ASSERT_EQ(list["entries"].size(), 1u);
    EXPECT_EQ(list["entries"][0]["value"], "ВЕСНА");
    EXPECT_EQ(list["entries"][0]["updated_by"], "anna");
    ASSERT_EQ(list["promo"].size(), 4u);
    EXPECT_EQ(list["promo"][1], (Json{{"key", "promocode2"}, {"value", "ВЕСНА"}, {"redeemed", 3}}));
    EXPECT_EQ(list["promo"][0]["redeemed"], 0);

    Json history = Json::parse(call("GET", "/console/api/config/history").body)["history"];
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0]["key"], "ad_interval");
    EXPECT_TRUE(history[0]["new"].is_null());
    EXPECT_EQ(history[2]["old"], "ЗИМА2027");
    EXPECT_EQ(history[2]["new"], "ВЕСНА");
    EXPECT_TRUE(history[3]["old"].is_null());
    EXPECT_EQ(history[3]["operator"], "anna");

    for (auto [path, body] : std::vector<std::pair<std::string, std::string>>{
             {"/console/api/config/bad%20key", "{\"value\":\"x\"}"},
             {"/console/api/config/promocode1", "{\"value\":12}"},
             {"/console/api/config/promocode1", "not json"},
             {"/console/api/config/promocode1", "{\"value\":\"a\\u0000b\"}"}})
        EXPECT_EQ(call("PUT", path, body).status, 400) << path << " " << body;
}

TEST_F(ConsoleApiTest, RecordsComeOffTheBoardIntoTheAuditLogAndBansAreLogged) {
    signedIn();
    Json boards = Json::parse(call("GET", "/console/api/boards").body)["boards"];
    EXPECT_EQ(boards.size(), 2u);
    Json top = Json::parse(call("GET", "/console/api/boards/jump_top").body)["records"];
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]["name"], "cheater");
    EXPECT_EQ(call("GET", "/console/api/boards/nope").status, 404);
    EXPECT_EQ(call("DELETE", "/console/api/boards/jump_top/records/abc", "{}").status, 404);

    ASSERT_EQ(
        call("DELETE", "/console/api/boards/jump_top/records/8", "{\"reason\":\"взлом\"}").status,
        200);
    EXPECT_EQ(call("DELETE", "/console/api/boards/jump_top/records/8", "{}").status, 404);
    top = Json::parse(call("GET", "/console/api/boards/jump_top").body)["records"];
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]["player_id"], 7);

    ASSERT_EQ(call("PUT", "/console/api/players/8/ban", "{\"reason\":\"взлом\"}").status, 200);
    EXPECT_EQ(call("PUT", "/console/api/players/999/ban", "{}").status, 404);
    Json found = Json::parse(call("GET", "/console/api/players?q=cheat").body)["players"];
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]["banned"]);
    EXPECT_EQ(Json::parse(call("GET", "/console/api/players?q=7").body)["players"][0]["name"],
              "Крумпо");
    EXPECT_EQ(call("GET", "/console/api/players?q=").status, 400);

    Json audit = Json::parse(call("GET", "/console/api/audit").body)["audit"];
    ASSERT_EQ(audit.size(), 2u);
    EXPECT_EQ(audit[0]["action"], "ban");
    EXPECT_EQ(audit[1]["action"], "remove_record");
    EXPECT_EQ(audit[1]["target"], "jump_top/8");
    EXPECT_NE(audit[1]["detail"].get<std::string>().find("99999"), std::string::npos);
    EXPECT_EQ(audit[1]["operator"], "anna");
}

TEST_F(ConsoleApiTest, StorageDownIsAnswered503) {
    signedIn();
    store.down = true;
    EXPECT_EQ(call("GET", "/console/api/config").status, 503);
    EXPECT_EQ(signIn("right-password-1").status, 503);
}

TEST_F(ConsoleApiTest, HealthShowsRatesErrorsAndP99BetweenReadings) {
    signedIn();
    RouteMetrics m{"GET /v1/config", 100, 1, {0.001, 0.01, 0.1}, {90, 9, 1, 0}};
    metrics.now = {m};
    Json first = Json::parse(call("GET", "/console/api/health").body);
    ASSERT_EQ(first["routes"].size(), 1u);
    EXPECT_EQ(first["routes"][0]["requests"], 100);
    EXPECT_NEAR(first["routes"][0]["error_rate"].get<double>(), 0.01, 1e-9);
    // 99 of 100 fall in the first two buckets: the 99th is at the top of the second.
    EXPECT_NEAR(first["routes"][0]["p99_ms"].get<double>(), 10.0, 1e-6);
}

TEST(ConsoleMetrics, QuantilesAndWindows) {
    std::vector<double> bounds = {0.01, 0.02, 0.05};
    EXPECT_EQ(histogramQuantile(bounds, {0, 0, 0, 0}, 0.99), 0);
    EXPECT_NEAR(histogramQuantile(bounds, {0, 100, 0, 0}, 0.5), 0.015, 1e-12);
    EXPECT_NEAR(histogramQuantile(bounds, {50, 0, 50, 0}, 0.99), 0.02 + 0.03 * 0.98, 1e-12);
    EXPECT_EQ(histogramQuantile(bounds, {0, 0, 0, 10}, 0.99), 0.05);

    EXPECT_EQ(perBucket({3, 5, 5, 9}), (std::vector<std::uint64_t>{3, 2, 0, 4}));
    EXPECT_EQ(perBucket({}), (std::vector<std::uint64_t>{}));

    RouteMetrics before{"r", 1000, 10, bounds, {1000, 0, 0, 0}};
    RouteMetrics after{"r", 1200, 30, bounds, {1000, 0, 200, 0}};
    auto h = healthBetween({before}, {after}, 2.0);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_DOUBLE_EQ(h[0].perSecond, 100);
    EXPECT_DOUBLE_EQ(h[0].errorRate, 0.1);
    EXPECT_GT(h[0].p99, 0.02) << "the window's slow requests, not the day's fast ones";
}

}  // namespace
}  // namespace voxserver::console
