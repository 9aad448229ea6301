// The v1 routes.
#include "server/Api.h"

#include <charconv>

#include "protocol/Json.h"

namespace voxserver {

namespace errc = voxproto::errc;
using voxproto::dump;

namespace {

// Sends a value with the status a new HttpResponse starts with, so a handler that needs another
// status, such as health(), builds its response by hand.
template <typename T>
HttpResponse ok(const T& value) {
    HttpResponse r;
    // Overload choice matters here: for RecordAnswer, LeaderboardPage and AroundMe the plain
    // `dump` functions beat the template, so those answers skip the JSON tree.
    r.body = dump(value);
    return r;
}

// Call this only on a result that tested false; it copies the service's status, code and message
// unchanged into the error answer.
template <typename T>
HttpResponse failed(const Result<T>& r) {
    return errorResponse(r.failure.status, r.failure.code, r.failure.message);
}

HttpResponse badRequest(std::string message) {
    return errorResponse(400, errc::kBadRequest, std::move(message));
}

// A whole decimal number of at most 18 digits, nothing else.
std::optional<std::int64_t> parseCount(std::string_view s) {
    std::int64_t v = 0;
    // Eighteen nines is below the int64 maximum of about 9.22e18, so a text that passes this check
    // cannot overflow. The sign check is needed because from_chars accepts a leading minus by
    // itself.
    if (s.empty() || s.size() > 18 || s[0] == '-' || s[0] == '+') return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first non-digit without an error, so "12x" parses as 12; comparing
    // `p` with the end is what refuses it.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// A query parameter in [lo, hi], its default when absent; nothing when it is something else.
std::optional<int> intParam(const HttpRequest& req, std::string_view name, int fallback, int lo,
                            int hi) {
    const std::string* v = req.param(std::string(name));
    if (!v) return fallback;
    auto n = parseCount(*v);
    // Both bounds are inclusive. They are ints, so a value that passes also fits the cast below.
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return static_cast<int>(*n);
}

}  // namespace

// Joins the three numbers with dots, so score 1500, seq 42 and rank 10 give "1500.42.10". The
// order must match `fields` in decodeCursor. The text carries no board or period, so a caller
// asking for the next page has to name them again.
std::string encodeCursor(const Cursor& c) {
    return std::to_string(c.score) + "." + std::to_string(c.seq) + "." + std::to_string(c.rank);
}

// Takes one number off the front per turn. "1500.42.10" gives 1500 and leaves "42.10", then gives
// 42 and leaves "10", then gives 10. A missing, empty or non-numeric part refuses the whole text,
// so no half-filled cursor gets out.
std::optional<Cursor> decodeCursor(std::string_view text) {
    Cursor c;
    std::int64_t* fields[] = {&c.score, &c.seq, &c.rank};
    for (int i = 0; i < 3; ++i) {
        auto dot = text.find('.');
        if ((i < 2) != (dot != std::string_view::npos)) return std::nullopt;
        auto v = parseCount(text.substr(0, dot));
        if (!v) return std::nullopt;
        *fields[i] = *v;
        text = i < 2 ? text.substr(dot + 1) : std::string_view();
    }
    return c;
}

Api::Api(const ServerConfig& config, const TokenSigner& signer, Services& services,
         Metrics& metrics, std::function<std::int64_t()> now,
         std::function<std::uint64_t()> indexErrors)
    : config_(config),
      signer_(signer),
      services_(services),
      metrics_(metrics),
      now_(std::move(now)),
      indexErrors_(std::move(indexErrors)) {
    // These two helpers turn member functions of different shapes into the one handler shape the
    // router takes. The inner lambdas copy `f` and `this`, so they outlive the constructor, but
    // the Api must stay at the same address for as long as its router is in use.
    auto plain = [this](HttpResponse (Api::*f)(const HttpRequest&)) {
        return [this, f](const HttpRequest& req, const PathParams&) { return (this->*f)(req); };
    };
    auto withPath = [this](HttpResponse (Api::*f)(const HttpRequest&, const PathParams&)) {
        return
            [this, f](const HttpRequest& req, const PathParams& p) { return (this->*f)(req, p); };
    };
    router_.add("POST", std::string(voxproto::kAuthDevicePath), plain(&Api::authDevice));
    router_.add("PUT", std::string(voxproto::kPlayerMePath), plain(&Api::renameMe));
    router_.add("POST", "/v1/leaderboards/{board}/records", withPath(&Api::submit));
    // The first page of a board comes from memory (server/TopCache.h).
    router_.add("GET", "/v1/leaderboards/{board}", withPath(&Api::board), true);
    router_.add("GET", "/v1/leaderboards/{board}/around/me", withPath(&Api::aroundMe));
    router_.add("GET", std::string(voxproto::kAchievementsMePath), plain(&Api::myAchievements));
    router_.add("POST", "/v1/achievements/{id}", withPath(&Api::progress));
    router_.add("GET", std::string(voxproto::kConfigPath), plain(&Api::config));
    router_.add("GET", std::string(voxproto::kHealthPath),
                [this](const HttpRequest&, const PathParams&) { return health(); });
    // `this->` is required: inside the constructor the parameter `metrics` hides the method of
    // that name.
    router_.add(
        "GET", std::string(voxproto::kMetricsPath),
        [this](const HttpRequest&, const PathParams&) { return this->metrics(); }, true);
}

// Handlers that need a player call this before anything else and return `refusal` when the result
// is empty; on success `refusal` is left untouched. The token is verified before the rate is
// checked, because the rate is kept by the player id that only a valid token gives.
std::optional<std::int64_t> Api::authorise(const HttpRequest& req, HttpResponse& refusal) {
    const std::string* auth = req.header("authorization");
    std::optional<std::int64_t> player;
    // "Bearer " is 7 characters long, so a longer header has at least one character of token. Only
    // these two spellings of the scheme are accepted.
    if (auth && auth->size() > 7 &&
        (auth->compare(0, 7, "Bearer ") == 0 || auth->compare(0, 7, "bearer ") == 0))
        player = signer_.verify(std::string_view(*auth).substr(7), now_());
    if (!player) {
        refusal = errorResponse(401, errc::kUnauthorized, "a valid token is needed");
        refusal.headers.emplace_back("WWW-Authenticate", "Bearer");
        return std::nullopt;
    }
    // A positive result is the wait in seconds, sent as it is in Retry-After; zero lets the
    // request through.
    if (int wait = services_.rateLimit(*player); wait > 0) {
        refusal = errorResponse(429, errc::kRateLimited, "too many requests, slow down");
        refusal.headers.emplace_back("Retry-After", std::to_string(wait));
        return std::nullopt;
    }
    return player;
}

// Does not call authorise, since this is where a player gets a token in the first place.
HttpResponse Api::authDevice(const HttpRequest& req) {
    voxproto::AuthDeviceRequest body;
    std::string error;
    if (!voxproto::parseInto(req.body, body, error)) return badRequest(error);
    if (!voxproto::isValidDeviceId(body.deviceId))
        return badRequest("device_id must be 8 to 128 of A-Z a-z 0-9 . _ : -");
    std::string name = config_.defaultName;
    // An empty name is not an error here: it selects the configured default. A name that was given
    // but does not normalise is refused.
    if (!body.name.empty()) {
        auto n = voxproto::normaliseName(body.name);
        if (!n)
            return errorResponse(400, errc::kInvalidName, "a name is 1 to 16 printable characters");
        name = *n;
    }
    auto player = services_.signIn(body.deviceId, name);
    if (!player) return failed(player);
    // Worked out once, so the expiry signed into the token and the one told to the client are the
    // same. At time 1000000 with a lifetime of 3600 both are 1003600.
    std::int64_t expires = now_() + config_.tokenTtlSeconds;
    return ok(
        voxproto::AuthDeviceAnswer{*player.value, signer_.issue(*player.value, expires), expires});
}

HttpResponse Api::renameMe(const HttpRequest& req) {
    HttpResponse refusal;
    auto player = authorise(req, refusal);
    if (!player) return refusal;
    voxproto::PlayerNameRequest body;
    std::string error;
    if (!voxproto::parseInto(req.body, body, error)) return badRequest(error);
    // The normalised form is what gets stored. Unlike sign-in, an empty name has no default to
    // fall back on.
    auto name = voxproto::normaliseName(body.name);
    if (!name)
        return errorResponse(400, errc::kInvalidName, "a name is 1 to 16 printable characters");
    auto r = services_.rename(*player, *name);
    return r ? ok(*r.value) : failed(r);
}

HttpResponse Api::submit(const HttpRequest& req, const PathParams& p) {
    HttpResponse refusal;
    auto player = authorise(req, refusal);
    if (!player) return refusal;
    const BoardConfig* b = config_.board(p.at("board"));
    // The board is looked up before the body is read, because the score limits checked below
    // belong to it.
    if (!b) return errorResponse(404, errc::kNotFound, "no such board");
    voxproto::RecordSubmit body;
    std::string error;
    if (!voxproto::parseInto(req.body, body, error)) return badRequest(error);
    if (!voxproto::isValidSubmissionId(body.submissionId))
        return badRequest("submission_id must be 1 to 64 of A-Z a-z 0-9 . _ : -");
    if (body.score < b->minScore || body.score > b->maxScore)
        return errorResponse(400, errc::kScoreOutOfRange,
                             "score must be from " + std::to_string(b->minScore) + " to " +
                                 std::to_string(b->maxScore));
    // The period comes from the server's clock when the request is handled; the client has no say
    // in it.
    auto r = services_.submit(*player, *b, periodKey(b->schedule, now_()), body.score,
                              body.submissionId);
    return r ? ok(*r.value) : failed(r);
}

HttpResponse Api::board(const HttpRequest& req, const PathParams& p) {
    HttpResponse refusal;
    auto player = authorise(req, refusal);
    if (!player) return refusal;
    const BoardConfig* b = config_.board(p.at("board"));
    if (!b) return errorResponse(404, errc::kNotFound, "no such board");
    auto limit =
        intParam(req, voxproto::kLimitParam, voxproto::kDefaultLimit, 1, voxproto::kMaxLimit);
    if (!limit) return badRequest("limit must be a whole number from 1 to 100");
    // Left empty, this asks the service for the first page.
    std::optional<Cursor> after;
    if (const std::string* c = req.param(std::string(voxproto::kCursorParam))) {
        after = decodeCursor(*c);
        if (!after) return badRequest("cursor is not one this server gave");
    }
    int back = 0;
    if (const std::string* period = req.param(std::string(voxproto::kPeriodParam))) {
        if (*period == "previous")
            back = 1;
        else if (*period != "current")
            return badRequest("period must be current or previous");
    }
    // Checked apart from the parsing above because it depends on the board's schedule: "previous"
    // is a valid word, but an all-time board has just one period.
    if (back && b->schedule == Schedule::AllTime)
        return badRequest("an all-time board has no previous period");
    std::optional<Cursor> next;
    auto r = services_.top(*b, periodKey(b->schedule, now_(), back), *limit, after, next);
    if (!r) return failed(r);
    // `next` is filled by the service; when it stays empty the page goes out with its cursor field
    // as the service left it.
    if (next) r.value->nextCursor = encodeCursor(*next);
    return ok(*r.value);
}

HttpResponse Api::aroundMe(const HttpRequest& req, const PathParams& p) {
    HttpResponse refusal;
    auto player = authorise(req, refusal);
    if (!player) return refusal;
    const BoardConfig* b = config_.board(p.at("board"));
    if (!b) return errorResponse(404, errc::kNotFound, "no such board");
    auto k =
        intParam(req, voxproto::kAroundParam, voxproto::kDefaultAround, 0, voxproto::kMaxAround);
    // Zero is allowed, unlike for a page's limit. The numbers in the message are written by hand
    // and must be kept in step with kMaxAround.
    if (!k) return badRequest("n must be a whole number from 0 to 50");
    auto r = services_.around(*player, *b, periodKey(b->schedule, now_()), *k);
    return r ? ok(*r.value) : failed(r);
}

HttpResponse Api::progress(const HttpRequest& req, const PathParams& p) {
    HttpResponse refusal;
    auto player = authorise(req, refusal);
    if (!player) return refusal;
    const std::string& id = p.at("id");
    // A malformed id and an unconfigured one get the same 404, and neither reaches the storage.
    if (!voxproto::isValidId(id) || !config_.hasAchievement(id))
        return errorResponse(404, errc::kNotFound, "no such achievement");
    voxproto::AchievementProgress body;
    std::string error;
    if (!voxproto::parseInto(req.body, body, error)) return badRequest(error);
    if (body.progress < 0 || body.progress > 100)
        return badRequest("progress must be from 0 to 100");
    auto r = services_.progress(*player, id, body.progress);
    return r ? ok(*r.value) : failed(r);
}

HttpResponse Api::myAchievements(const HttpRequest& req) {
    HttpResponse refusal;
    auto player = authorise(req, refusal);
    if (!player) return refusal;
    auto r = services_.achievements(*player);
    return r ? ok(*r.value) : failed(r);
}

// Answers with the configuration, or with a bodiless 304 when the client already holds the current
// one. "no-cache" lets a client keep its copy but makes it ask again before each use.
HttpResponse Api::config(const HttpRequest& req) {
    HttpResponse refusal;
    auto player = authorise(req, refusal);
    if (!player) return refusal;
    std::string etag;
    auto r = services_.config(etag);
    if (!r) return failed(r);
    HttpResponse res;
    res.headers.emplace_back("ETag", etag);
    res.headers.emplace_back("Cache-Control", "no-cache");
    const std::string* match = req.header("if-none-match");
    // If-None-Match may hold one tag, a star or a list of tags; the substring search covers the
    // list.
    if (match && (*match == etag || *match == "*" || match->find(etag) != std::string::npos)) {
        res.status = 304;
        return res;
    }
    res.body = dump(*r.value);
    return res;
}

// The status code carries the result as well as the body, so a probe can go by 200 or 503 alone.
HttpResponse Api::health() {
    bool db = services_.healthy();
    HttpResponse r;
    r.status = db ? 200 : 503;
    r.body = voxproto::Json{{"status", db ? "ok" : "unavailable"},
                            {"database", db ? "ok" : "unavailable"}}
                 .dump();
    return r;
}

HttpResponse Api::metrics() {
    HttpResponse r;
    r.contentType = "text/plain; version=0.0.4";
    // Hands over the function, not a number, so the count can be read while the text is being
    // made.
    r.body = metrics_.text(indexErrors_);
    return r;
}

}  // namespace voxserver
