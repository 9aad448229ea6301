// The console's routes: the page, sign-in and sessions, configuration, boards, players, health.
#include "server/console/ConsoleApi.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "server/console/Assets.h"
#include "server/console/Cookies.h"
#include "server/console/Password.h"
#include "server/console/Secrets.h"
#include "server/console/Validate.h"

namespace voxserver::console {

namespace {

using Json = nlohmann::json;

// Answers the operators' console: static assets for the page, and JSON calls under "/api/".
// `handle` splits the two; `api` lets sign-in through without a session and passes every other
// call through `authenticate` before it looks at the route. A route checks its input, calls the
// store, and has `answer` or `storageFailure` turn the outcome into a status. The handlers keep no
// session state of their own, as sessions live in the store; what requests share here is the last
// metrics reading, guarded by `healthMutex_`.
constexpr int kTopLimit = 100;
// Serves both as the default and as the ceiling for the lists that take a `limit`, and as the
// fixed size of a player search.
constexpr int kListLimit = 200;
// These keys get their own rows in the configuration answer, even when no entry exists for them.
const char* const kPromoKeys[] = {"promocode1", "promocode2", "promocode3", "promocode4"};

ConsoleResponse json(int status, const Json& body) {
    ConsoleResponse r;
    r.status = status;
    r.body = body.dump();
    // Answers can carry a CSRF token or player data, so neither the browser nor a proxy may store
    // them.
    r.headers.push_back({"Cache-Control", "no-store"});
    return r;
}

ConsoleResponse error(int status, std::string_view code, std::string_view message) {
    return json(status, Json{{"error", {{"code", code}, {"message", message}}}});
}

ConsoleResponse unavailable() {
    return error(503, "unavailable", "storage is unavailable, try again");
}

// The answer to a storage call that did not work: 503 while the database is away, else 500.
bool broken(Outcome o) {
    // `missing` does not count as broken: callers that use this test must decide themselves what
    // an absent item means.
    return o == Outcome::unavailable || o == Outcome::failed;
}
// Everything but `unavailable` becomes a 500, `missing` included. Callers that test for `!=
// Outcome::ok` rely on that where a missing item makes no sense, as when listing the
// configuration.
ConsoleResponse storageFailure(Outcome o) {
    return o == Outcome::unavailable ? unavailable() : error(500, "internal", "internal error");
}

// Callers build the body before the outcome is known; on a failure it is dropped, so a half-filled
// list is not sent.
ConsoleResponse answer(Outcome o, const Json& body) {
    if (o == Outcome::unavailable) return unavailable();
    if (o == Outcome::failed) return error(500, "internal", "internal error");
    if (o == Outcome::missing) return error(404, "not_found", "no such item");
    return json(200, body);
}

// The JSON object of a request body, or nothing (a missing, malformed or non-object body).
bool parseObject(const ConsoleRequest& r, Json& out) {
    // The `false` turns exceptions off: bad JSON comes back as a discarded value instead of a
    // throw. A body such as "[1]" parses but is refused for not being an object.
    out = Json::parse(r.body, nullptr, false);
    return !out.is_discarded() && out.is_object();
}

bool stringField(const Json& o, const char* name, std::string& out) {
    auto it = o.find(name);
    // On failure `out` keeps its old value, which is how an optional field such as `reason` stays
    // empty.
    if (it == o.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool parseId(std::string_view s, std::int64_t& out) {
    // Any 18-digit number fits an int64, so the length alone rules out overflow. from_chars would
    // take a minus sign; the `out > 0` test refuses it, and zero too.
    if (s.empty() || s.size() > 18) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out > 0;
}

// A limit that cannot be used falls back and is not an error, while one that is too high is cut.
// With 200 for both, "abc", "0" and "99999999999" (too large for an int) give 200, "500" gives 200
// and "50" gives 50.
int parseLimit(const ConsoleRequest& r, int fallback, int most) {
    auto it = r.query.find("limit");
    if (it == r.query.end()) return fallback;
    int v = 0;
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    if (ec != std::errc() || p != it->second.data() + it->second.size() || v < 1) return fallback;
    return v > most ? most : v;
}

std::vector<std::string> split(std::string_view s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The `<=` keeps the last part even when it is empty: "config/" gives "config" and "", and an
    // empty text gives one empty part. The result therefore has at least one part, and `api` may
    // read p[0] unchecked.
    while (start <= s.size()) {
        std::size_t slash = s.find('/', start);
        if (slash == std::string_view::npos) slash = s.size();
        out.emplace_back(s.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

ConsoleResponse asset(std::string_view name) {
    const Asset* a = findAsset(name);
    if (!a) return error(404, "not_found", "no such page");
    ConsoleResponse r;
    r.contentType = std::string(a->contentType);
    r.body = std::string(a->bytes);
    // Under this policy the browser runs scripts and applies styles from this host's own files and
    // ignores inline ones, so new page code has to go into an asset. "no-cache" lets the browser
    // keep a copy but makes it ask again before using it.
    r.headers = {
        {"Content-Security-Policy",
         "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
         "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-cache"}};
    return r;
}

// Decides which calls need the CSRF token and have their body parsed. A route that changes
// something must use one of these methods, or it would run without that check.
bool changes(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "DELETE" || method == "PATCH";
}

// A request that changes something comes from our own page: JSON (a cross-site form cannot send
// it without a preflight we never grant) and, when the browser names its origin, this host.
bool sameOriginJson(const ConsoleRequest& r) {
    const std::string& type = r.header("content-type");
    // A prefix test, so that "application/json; charset=utf-8" passes as well.
    if (type.rfind("application/json", 0) != 0) return false;
    const std::string& origin = r.header("origin");
    if (origin.empty()) return true;
    auto scheme = origin.find("://");
    // What follows the scheme is the host with its port, the same form as the Host header. An
    // origin of "null" has no "://" and is refused.
    return scheme != std::string::npos && origin.substr(scheme + 3) == r.header("host");
}

}  // namespace

const std::string& ConsoleRequest::header(const std::string& lowerName) const {
    // One lasting empty string lets an absent header be returned by reference and read as empty.
    // Header names are matched exactly, so the map must hold them in lower case.
    static const std::string none;
    auto it = headers.find(lowerName);
    return it == headers.end() ? none : it->second;
}

ConsoleApi::ConsoleApi(ConsoleStore& store, MetricsSource* metrics, ConsoleOptions options)
    : store_(store),
      metrics_(metrics),
      options_(std::move(options)),
      lastReadingAt_(std::chrono::steady_clock::now()) {
    // Session expiry and lock times are kept in the store and must keep their meaning after a
    // restart, hence wall-clock seconds. The health window uses the steady clock, which a clock
    // adjustment does not move.
    if (!options_.now)
        options_.now = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
}

bool ConsoleApi::owns(const std::string& path) {
    // The added slash keeps out a longer name that merely begins with the prefix.
    return path == kConsolePrefix || path.rfind(std::string(kConsolePrefix) + "/", 0) == 0;
}

// Boards come from the options, so an id that is not configured is refused before the store is
// asked.
bool ConsoleApi::knownBoard(const std::string& id) const {
    for (const auto& b : options_.boards)
        if (b.id == id) return true;
    return false;
}

ConsoleResponse ConsoleApi::handle(const ConsoleRequest& r) {
    // The `min` keeps substr from throwing on a path shorter than the prefix.
    std::string tail = r.path.substr(std::min(r.path.size(), kConsolePrefix.size()));
    if (tail.rfind("/api/", 0) == 0) return api(r, tail.substr(5));
    if (r.method != "GET" && r.method != "HEAD")
        return error(405, "method_not_allowed", "the page is read with GET");
    if (tail.empty() || tail == "/") return asset("index.html");
    // The search starts after the leading slash: "/index.html" goes on as "index.html", while
    // "/a/b" is refused because assets have flat names.
    if (tail.find('/', 1) != std::string::npos) return error(404, "not_found", "no such page");
    return asset(std::string_view(tail).substr(1));
}

// On true, `out` holds the session's id and its stored details; on false, `refusal` is the
// finished answer and `out` must not be used. The cookie's shape is checked before the store is
// asked, so a missing or malformed cookie costs no query.
bool ConsoleApi::authenticate(const ConsoleRequest& r, bool changing, Session& out,
                              ConsoleResponse& refusal) {
    out.id = cookieValue(r.header("cookie"), kSessionCookie);
    if (!isSessionIdShape(out.id)) {
        refusal = error(401, "unauthorized", "sign in first");
        return false;
    }
    // The store is given the hash of the id, here as at sign-in and sign-out, so the id itself
    // stays with the browser.
    Outcome o = store_.findSession(sessionIdHash(out.id), options_.now(), out.info);
    if (broken(o)) {
        refusal = storageFailure(o);
        return false;
    }
    if (o == Outcome::missing) {
        refusal = error(401, "unauthorized", "the session has ended, sign in again");
        return false;
    }
    // The expected token is computed from the session id each time, so there is no second value to
    // store or keep in step. Reads skip this check.
    if (changing && (!sameOriginJson(r) || !constantTimeEquals(r.header(std::string(kCsrfHeader)),
                                                               csrfTokenFor(out.id)))) {
        refusal = error(403, "csrf", "the request lacks this session's CSRF token");
        return false;
    }
    return true;
}

// The steps run from cheap to costly: origin, body, account lookup, lock, password. The session is
// made last, and its cookie is sent after the store has accepted it.
ConsoleResponse ConsoleApi::signIn(const ConsoleRequest& r) {
    Json body;
    std::string name, password;
    if (!sameOriginJson(r)) return error(403, "csrf", "sign in from the console's own page");
    if (!parseObject(r, body) || !stringField(body, "name", name) ||
        !stringField(body, "password", password) || password.size() > kMaxPasswordBytes)
        return error(400, "bad_request", "name and password are needed");
    OperatorAccount account;
    // A name of the wrong form is treated as an unknown one without a query, and both get the same
    // 401 as a wrong password.
    Outcome o = isOperatorName(name) ? store_.findOperator(name, account) : Outcome::missing;
    if (broken(o)) return storageFailure(o);
    const auto wrong = [] { return error(401, "wrong_password", "wrong name or password"); };
    if (o == Outcome::missing) {
        burnVerification(password);
        return wrong();
    }
    std::int64_t now = options_.now();
    const auto locked = [&](std::int64_t until) {
        ConsoleResponse res =
            error(429, "locked", "too many wrong passwords; the account is locked");
        res.headers.push_back(
            {"Retry-After", std::to_string(std::max<std::int64_t>(1, until - now))});
        // With a lock until 1000 and the time at 940, Retry-After is 60; the lower bound of 1
        // avoids telling the client to retry at once.
        return res;
    };
    // Comes before the password check, so even the right password is refused during a lock and no
    // attempt is counted.
    if (isLocked(account.gate, now)) return locked(account.gate.lockedUntil);
    if (!verifyPassword(account.passwordHash, password)) {
        LoginGate after;
        if (Outcome w = store_.recordWrongPassword(account.id, now, after); broken(w))
            return storageFailure(w);
        // `after` is the gate once this attempt is counted, so the attempt that sets off the lock
        // already gets the 429.
        if (isLocked(after, now)) return locked(after.lockedUntil);
        return wrong();
    }
    std::string id = newSessionId();
    if (id.empty()) return error(500, "internal", "no random source");
    std::int64_t expires = now + options_.sessionLifetime.count();
    // Both writes must succeed before a cookie is sent. Here `missing` counts as a failure too, as
    // the account was found a moment ago.
    if (Outcome g = store_.recordGoodSignIn(account.id); g != Outcome::ok) return storageFailure(g);
    if (Outcome c = store_.createSession(sessionIdHash(id), account.id, expires); c != Outcome::ok)
        return storageFailure(c);
    // The page has to send the CSRF token back in a header, so it travels in the body and not just
    // through the cookie.
    ConsoleResponse res = json(200, Json{{"operator", account.name}, {"csrf", csrfTokenFor(id)}});
    res.headers.push_back({"Set-Cookie", sessionCookie(kSessionCookie, id, options_.sessionLifetime,
                                                       options_.secureCookie)});
    return res;
}

// Routes are matched by the number of parts, their text and the method. What matches none of them
// falls through to the 404 at the end, which also covers a known path with the wrong method;
// sign-in alone answers that with 405.
ConsoleResponse ConsoleApi::api(const ConsoleRequest& r, const std::string& tail) {
    std::vector<std::string> p = split(tail);
    const std::string& m = r.method;
    if (p.size() == 1 && p[0] == "signin") {
        if (m != "POST") return error(405, "method_not_allowed", "sign in with POST");
        return signIn(r);
    }
    Session s;
    ConsoleResponse refusal;
    if (!authenticate(r, changes(m), s, refusal)) return refusal;
    const std::string& who = s.info.operatorName;
    Json body;
    // False for reads and for a missing or malformed body. Routes that need a body test it; those
    // with an optional `reason` go on without one.
    bool hasBody = changes(m) && parseObject(r, body);

    // Lets a reloaded page get its CSRF token back from the cookie alone.
    if (p.size() == 1 && p[0] == "session" && m == "GET")
        return json(200, Json{{"operator", who}, {"csrf", csrfTokenFor(s.id)}});
    if (p.size() == 1 && p[0] == "signout" && m == "POST") {
        // A session that is already gone still counts as signed out, and the cookie is cleared all
        // the same.
        if (Outcome d = store_.deleteSession(sessionIdHash(s.id)); broken(d))
            return storageFailure(d);
        ConsoleResponse res = json(200, Json{{"signed_out", true}});
        res.headers.push_back({"Set-Cookie", clearedCookie(kSessionCookie, options_.secureCookie)});
        return res;
    }
    if (p[0] == "config") {
        if (p.size() == 1 && m == "GET") {
            std::vector<ConfigEntry> entries;
            std::map<std::string, std::int64_t> redeemed;
            if (Outcome o = store_.listConfig(entries); o != Outcome::ok) return storageFailure(o);
            if (Outcome o = store_.promoRedemptions(redeemed); o != Outcome::ok)
                return storageFailure(o);
            Json list = Json::array(), promo = Json::array();
            for (const auto& e : entries)
                list.push_back({{"key", e.key},
                                {"value", e.value},
                                {"updated_by", e.updatedBy},
                                {"updated_at", e.updatedAt}});
            for (const char* key : kPromoKeys) {
                std::string value;
                for (const auto& e : entries)
                    if (e.key == key) value = e.value;
                // `redeemed[key]` adds a zero for a key the store did not report, so a code nobody
                // has used shows 0 and one that is not set shows an empty value.
                promo.push_back({{"key", key}, {"value", value}, {"redeemed", redeemed[key]}});
            }
            return json(200, Json{{"entries", list}, {"promo", promo}});
        }
        // "history" is special for GET alone; a PUT or DELETE on the same path goes to the key
        // routes below.
        if (p.size() == 2 && p[1] == "history" && m == "GET") {
            std::vector<ConfigChange> changes;
            Outcome o = store_.configHistory(parseLimit(r, kListLimit, kListLimit), changes);
            Json list = Json::array();
            // A null `old` or `new` means there was no value on that side of the change, which is
            // different from an empty text.
            for (const auto& c : changes)
                list.push_back({{"key", c.key},
                                {"old", c.oldValue ? Json(*c.oldValue) : Json(nullptr)},
                                {"new", c.newValue ? Json(*c.newValue) : Json(nullptr)},
                                {"operator", c.operatorName},
                                {"at", c.at}});
            return answer(o, Json{{"history", list}});
        }
        if (p.size() == 2 && isConfigKey(p[1]) && m == "PUT") {
            std::string value;
            if (!hasBody || !stringField(body, "value", value) || !isConfigValue(value))
                return error(400, "bad_request", "a value is text of at most 4096 bytes");
            return answer(store_.setConfig(p[1], value, who),
                          Json{{"key", p[1]}, {"value", value}});
        }
        if (p.size() == 2 && isConfigKey(p[1]) && m == "DELETE")
            return answer(store_.removeConfig(p[1], who), Json{{"removed", p[1]}});
        // Reached for any method once the routes above have passed, so a malformed key gets a 400
        // that explains the form, and not the general 404.
        if (p.size() == 2 && !isConfigKey(p[1]))
            return error(400, "bad_request", "a key is 1 to 64 of A-Z a-z 0-9 _ . -");
    }
    if (p[0] == "boards") {
        if (p.size() == 1 && m == "GET") {
            Json list = Json::array();
            for (const auto& b : options_.boards)
                list.push_back({{"id", b.id}, {"title", b.title}});
            return json(200, Json{{"boards", list}});
        }
        // Stands before the routes that name a board, reading and removing alike, so they can use
        // p[1] without checking it again.
        if (p.size() >= 2 && !knownBoard(p[1])) return error(404, "not_found", "no such board");
        if (p.size() == 2 && m == "GET") {
            std::vector<BoardRecord> records;
            Outcome o = store_.topRecords(p[1], parseLimit(r, kTopLimit, kTopLimit), records);
            Json list = Json::array();
            for (const auto& e : records)
                list.push_back({{"rank", e.rank},
                                {"player_id", e.playerId},
                                {"name", e.name},
                                {"score", e.score},
                                {"set_at", e.setAt}});
            return answer(o, Json{{"board", p[1]}, {"records", list}});
        }
        std::int64_t player = 0;
        // "boards/x/records/42" has four parts and gives player 42; an id that does not parse ends
        // in the general 404.
        if (p.size() == 4 && p[2] == "records" && parseId(p[3], player) && m == "DELETE") {
            std::string reason;
            // The reason is optional and the result is ignored on purpose: without a body or the
            // field it stays empty. The length limit is the one for configuration values.
            if (hasBody) stringField(body, "reason", reason);
            if (!isConfigValue(reason)) return error(400, "bad_request", "the reason is too long");
            return answer(store_.removeRecord(p[1], player, who, reason),
                          Json{{"removed", {{"board", p[1]}, {"player_id", player}}}});
        }
    }
    if (p[0] == "players") {
        if (p.size() == 1 && m == "GET") {
            auto q = r.query.find("q");
            std::string query = q == r.query.end() ? std::string() : q->second;
            // The size is in bytes: 33 Cyrillic letters take 66 in UTF-8 and are refused, 32 just
            // fit.
            if (query.empty() || !isConfigValue(query) || query.size() > 64)
                return error(400, "bad_request", "search by a name or a player id");
            std::vector<PlayerSummary> found;
            Outcome o = store_.searchPlayers(query, kListLimit, found);
            Json list = Json::array();
            for (const auto& e : found)
                list.push_back({{"player_id", e.id},
                                {"name", e.name},
                                {"banned", e.banned},
                                {"created_at", e.createdAt}});
            return answer(o, Json{{"players", list}});
        }
        std::int64_t player = 0;
        if (p.size() == 3 && parseId(p[1], player) && p[2] == "ban" &&
            (m == "PUT" || m == "DELETE")) {
            std::string reason;
            if (hasBody) stringField(body, "reason", reason);
            if (!isConfigValue(reason)) return error(400, "bad_request", "the reason is too long");
            // One route serves both ways: PUT bans and DELETE lifts the ban, each with the
            // operator's name and the reason passed to the store.
            bool ban = m == "PUT";
            return answer(store_.setBan(player, ban, who, reason),
                          Json{{"player_id", player}, {"banned", ban}});
        }
    }
    if (p.size() == 1 && p[0] == "audit" && m == "GET") {
        std::vector<AuditEntry> entries;
        Outcome o = store_.auditLog(parseLimit(r, kListLimit, kListLimit), entries);
        Json list = Json::array();
        for (const auto& e : entries)
            list.push_back({{"operator", e.operatorName},
                            {"action", e.action},
                            {"target", e.target},
                            {"detail", e.detail},
                            {"at", e.at}});
        return answer(o, Json{{"audit", list}});
    }
    if (p.size() == 1 && p[0] == "health" && m == "GET") return health();
    return error(404, "not_found", "no such console call");
}

ConsoleResponse ConsoleApi::health() {
    // Without a metrics source the answer keeps the same shape, with no routes and a window of
    // zero.
    if (!metrics_) return json(200, Json{{"routes", Json::array()}, {"window_seconds", 0}});
    std::vector<RouteMetrics> now = metrics_->readMetrics();
    auto at = std::chrono::steady_clock::now();
    std::vector<RouteHealth> rows;
    double seconds = 0;
    {
        // The window runs from the previous reading of this process, at least a second ago (the
        // first from the server's start), so a refresh shows what happened since the last one.
        std::lock_guard<std::mutex> lock(healthMutex_);
        seconds = std::chrono::duration<double>(at - lastReadingAt_).count();
        rows = healthBetween(lastReading_, now, seconds);
        // A quicker refresh leaves the base reading in place. With a base at 10.0 s, a call at
        // 10.4 reports 0.4 s and keeps the base; one at 11.2 reports 1.2 s and becomes the new
        // base. The base is shared, so one operator's refresh also shortens the next window of
        // another.
        if (seconds >= 1.0) {
            lastReading_ = now;
            lastReadingAt_ = at;
        }
    }
    Json list = Json::array();
    for (const auto& h : rows)
        list.push_back({{"route", h.route},
                        {"per_second", h.perSecond},
                        {"error_rate", h.errorRate},
                        {"p99_ms", h.p99 * 1000.0},
                        {"requests", h.requests}});
    return json(200, Json{{"routes", list}, {"window_seconds", seconds}});
}

}  // namespace voxserver::console
