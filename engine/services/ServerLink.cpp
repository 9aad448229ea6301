// Signing in, calls with the token, and the outbox's deliveries.
#include "engine/services/ServerLink.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Options.h"
#include "engine/services/InstallId.h"
#include "protocol/Json.h"

namespace vox {

namespace {

// Seconds since the Unix epoch, the scale a token's expiresAt_ is compared on. The retry pauses
// run on clock_ instead, which adds up frame time, so the two must not be mixed.
int64_t wallSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// A token this close to its end is renewed before use rather than refused on arrival.
constexpr int64_t kRenewAheadSeconds = 60;

// The server's error code, or the HTTP status when it sent none.
std::string errorText(const HttpResponse& r) {
    // Without an answer there is no status to show, so the transport's own error text stands in.
    if (!r.answered()) return "no answer (" + r.error + ")";
    voxproto::ErrorBody body;
    std::string why;
    auto j = voxproto::parseBody(r.body);
    // A body that is no JSON, or has no readable "error" member, falls through to the bare status
    // below.
    if (!j.is_discarded() && j.contains("error") && voxproto::fromJson(j["error"], body, why))
        return std::to_string(r.status) + " " + body.code;
    return "HTTP " + std::to_string(r.status);
}

// Worth trying again later: the server was not reached, was busy or down, or asked us to wait.
bool retryable(const HttpResponse& r) {
    // A 401 is in the list because send() has already tried a new token by the time one arrives
    // here: the report is kept for later instead of being dropped. Other 4xx answers are final, so
    // a 404 drops the report while a 503 keeps it.
    return !r.answered() || r.status >= 500 || r.status == 429 || r.status == 408 ||
           r.status == 401;
}

}  // namespace

const char* serverStateName(ServerState state) {
    switch (state) {
        case ServerState::Local: return "local";
        case ServerState::Connecting: return "connecting";
        case ServerState::Online: return "online";
        case ServerState::Offline: return "offline";
    }
    return "?";
}

ServerLink::ServerLink(std::string url, std::string database,
                       std::function<std::string()> deviceId,
                       std::function<std::string()> playerName)
    : url_(std::move(url)),
      deviceId_(std::move(deviceId)),
      playerName_(std::move(playerName)),
      outbox_(std::make_unique<Outbox>(std::move(database))) {
    while (!url_.empty() && url_.back() == '/') url_.pop_back();
    // Must come after the slashes are trimmed: the kept sign-in is matched against url_ as text,
    // and one stored for the trimmed address would not match an untrimmed one.
    loadToken();
}

ServerLink::~ServerLink() = default;

void ServerLink::registerOptions() {
    OptionInfo server{"--server", "URL",
                      "play online with the game's server at this http:// or https:// address "
                      "(overrides \"server\" in content/settings.json)"};
    // The check runs on the option's value, which is why urlFrom() returns that value without
    // looking at it again.
    server.check = [](const std::string& url) { return checkServerUrl(url).message(); };
    registerOption(std::move(server));
    registerOption({"--dump-leaderboards", "",
                    "print each leaderboard's top 10 from the server (one JSON object a line) and "
                    "exit"});
}

std::string ServerLink::urlFrom(const nlohmann::json& settings, const Options& options,
                                std::vector<std::string>& problems) {
    if (options.has("--server")) return options.value("--server");  // checked when parsed
    if (!settings.is_object() || !settings.contains("server")) return {};
    const nlohmann::json& section = settings["server"];
    // A section without "url" is allowed and means no server; a "url" that is, say, a number is
    // reported as a problem.
    if (!section.is_object() || (section.contains("url") && !section["url"].is_string())) {
        problems.emplace_back("server: expected {\"url\": \"http://…\"}");
        return {};
    }
    std::string url = section.value("url", "");
    if (url.empty()) return {};
    if (Status address = checkServerUrl(url); !address) {
        problems.emplace_back("server/url: expected " + address.message() +
                              "; playing without a server");
        return {};
    }
    return url;
}

// Whatever is missing or does not fit leaves token_ empty, and the first call() then signs in.
void ServerLink::loadToken() {
    // The sign-in is kept with the server it came from: another server needs its own.
    auto j = voxproto::parseBody(outbox_->cached(kTokenKey));
    // The object test comes first because value() throws on any other JSON type.
    if (!j.is_object() || j.value("server", "") != url_) return;
    voxproto::AuthDeviceAnswer a;
    std::string why;
    if (!j.contains("auth") || !voxproto::fromJson(j["auth"], a, why)) return;
    token_ = a.token;
    playerId_ = a.playerId;
    // An expired token is loaded all the same; call() compares the time before using it.
    expiresAt_ = a.expiresAt;
}

void ServerLink::signIn() {
    // One sign-in at a time. Callers put their call into waiting_ before coming here, so the
    // answer to the running request serves the late ones too.
    if (signingIn_) return;
    signingIn_ = true;
    voxproto::AuthDeviceRequest request;
    // Calling an empty std::function throws, hence the test; the request then goes out with an
    // empty id.
    request.deviceId = deviceId_ ? deviceId_() : std::string();
    // A name the server would refuse is left out: the player then gets the server's default
    // until the nickname is set.
    if (auto name = voxproto::normaliseName(playerName_ ? playerName_() : std::string()))
        request.name = *name;
    HttpRequest r;
    r.method = "POST";
    r.url = url_ + std::string(voxproto::kAuthDevicePath);
    r.headers = {"Content-Type: application/json"};
    r.body = voxproto::dump(request);
    r.timeoutSeconds = kRequestSeconds;
    // Goes straight to the HTTP client, not through send(): that would attach the token being
    // replaced and answer a 401 with yet another sign-in.
    http_.send(std::move(r), [this](const HttpResponse& answer) {
        // Cleared before any callback runs, since a callback may make a call that needs a new
        // sign-in.
        signingIn_ = false;
        heard(answer);
        voxproto::AuthDeviceAnswer a;
        std::string why;
        // An empty token counts as a failure, because call() reads an empty token_ as "not signed
        // in".
        bool ok = answer.ok() && voxproto::parseInto(answer.body, a, why) && !a.token.empty();
        std::vector<Call> calls;
        // Taken out first: the callbacks and sends below can add to waiting_, which would
        // invalidate a loop running over it.
        calls.swap(waiting_);
        if (!ok) {
            log::warning("online: sign-in at " + url_ + " failed: " +
                         (answer.ok() ? "bad answer (" + why + ")" : errorText(answer)));
            // The calls waiting on it fail as the sign-in did (status 0 when unreachable).
            HttpResponse failed = answer;
            // A 200 whose body could not be used must not look like success to the waiting calls.
            // As a 502 it also counts as retryable, so a report among them stays in the outbox.
            if (failed.ok()) failed.status = 502;
            for (auto& c : calls)
                if (c.done) c.done(failed);
            return;
        }
        token_ = a.token;
        playerId_ = a.playerId;
        expiresAt_ = a.expiresAt;
        outbox_->cache(kTokenKey,
                       nlohmann::json{{"server", url_}, {"auth", voxproto::toJson(a)}}.dump());
        log::info("online: signed in at " + url_ + " as player " + std::to_string(playerId_));
        // Each call keeps its renewed flag, so one that was already refused once is not renewed a
        // second time.
        for (auto& c : calls) send(std::move(c));
    });
}

void ServerLink::call(const std::string& method, const std::string& path, std::string body,
                      HttpClient::Done done, std::vector<std::string> headers) {
    Call c{method, path, std::move(body), std::move(headers), std::move(done), false};
    // An expiresAt_ of 0 is taken as no known end. Otherwise more than 60 s must remain: with an
    // end at 1000, a call at 939 uses the token (1000 > 999), while one at 940 renews it (1000 >
    // 1000 is false).
    bool fresh = !token_.empty() && (expiresAt_ == 0 || expiresAt_ > wallSeconds() + kRenewAheadSeconds);
    if (fresh) return send(std::move(c));
    // Emptying the token makes the calls that follow queue up as well, until the sign-in is
    // answered.
    token_.clear();
    waiting_.push_back(std::move(c));
    signIn();
}

void ServerLink::send(Call c) {
    HttpRequest r;
    r.method = c.method;
    r.url = url_ + c.path;
    r.headers = c.headers;
    // The token is read at the moment of sending, so a call that waited for a sign-in carries the
    // new one.
    r.headers.push_back("Authorization: Bearer " + token_);
    if (!c.body.empty()) r.headers.emplace_back("Content-Type: application/json");
    r.body = c.body;
    r.timeoutSeconds = kRequestSeconds;
    // The request got copies of the call's fields because the whole call moves into the callback,
    // where it may be needed for a second sending. The lambda is mutable so that it can mark the
    // call and move it on.
    http_.send(std::move(r), [this, c = std::move(c)](const HttpResponse& answer) mutable {
        heard(answer);
        // The flag limits this to one renewal: a second 401 goes to the caller, which prevents an
        // endless round of sign-ins.
        if (answer.status == 401 && !c.renewed) {
            // The token expired or the server no longer knows it: a new one, then once more.
            c.renewed = true;
            token_.clear();
            waiting_.push_back(std::move(c));
            signIn();
            return;
        }
        if (c.done) c.done(answer);
    });
}

void ServerLink::heard(const HttpResponse& r) {
    // An error such as 404 or 500 still proves the server is there and counts as online; no answer
    // or a 503 counts as offline.
    ServerState now = r.answered() && r.status != 503 ? ServerState::Online : ServerState::Offline;
    // Logging happens on a change alone, so a long outage gives one warning, not one per retry.
    // state_ starts as Connecting, which makes the first answer a change either way.
    if (now == state_) return;
    if (now == ServerState::Offline)
        log::warning("online: the server at " + url_ + " does not answer (" + errorText(r) +
                     "); playing on, reports wait");
    else
        log::info("online: the server at " + url_ + " answers");
    state_ = now;
}

void ServerLink::report(OutboxItem item, std::function<void(bool)> done) {
    // add() may fold waiting reports into the new one. It returns just the carrier's id, so the
    // folded ones are found by comparing the ids from before with what is left.
    std::vector<int64_t> before;
    for (auto& i : outbox_->items()) before.push_back(i.id);
    // Fixed once, before the item is stored, so that retries of a score send the same submission
    // id.
    if (item.submission.empty()) item.submission = randomHexId();
    // sending_ tells the outbox which item is on its way at this moment, 0 for none.
    int64_t carrier = outbox_->add(std::move(item), sending_);
    // Reports folded into the carrier hear its outcome.
    for (int64_t id : before) {
        bool gone = std::none_of(outbox_->items().begin(), outbox_->items().end(),
                                 [id](const OutboxItem& i) { return i.id == id; });
        if (!gone) continue;
        auto it = reportDone_.find(id);
        // Reports without a callback, such as those left from an earlier run, have no entry here.
        if (it == reportDone_.end()) continue;
        // If report 4 had two callbacks and was folded into 7, both move to 7's list. Inserting
        // into a std::map leaves iterators valid, so `it` can still be read afterwards.
        auto& to = reportDone_[carrier];
        to.insert(to.end(), it->second.begin(), it->second.end());
        reportDone_.erase(id);
    }
    // Registered before pump(), which may start the very attempt whose outcome this callback is to
    // hear.
    if (done) reportDone_[carrier].push_back(std::move(done));
    pump();
}

void ServerLink::pump() {
    // One report travels at a time, in the outbox's order, and none before the pause after a
    // failure is over. Calling this too often is harmless, so it runs on each tick, report and
    // delivery.
    if (sending_ || clock_ < nextAttempt_) return;
    auto item = outbox_->front();
    if (!item) return;
    // Set before call(), so that a pump() reached from inside it returns at once.
    sending_ = item->id;
    std::string method = "POST", path, body;
    switch (item->kind) {
        case OutboxItem::Kind::Score:
        case OutboxItem::Kind::Total:
            path = voxproto::recordsPath(item->target);
            body = voxproto::dump(voxproto::RecordSubmit{item->score, item->submission});
            break;
        case OutboxItem::Kind::Progress:
            path = voxproto::achievementPath(item->target);
            body = voxproto::dump(voxproto::AchievementProgress{item->progress});
            break;
        case OutboxItem::Kind::Name:
            method = "PUT";
            path = std::string(voxproto::kPlayerMePath);
            body = voxproto::dump(voxproto::PlayerNameRequest{item->name});
            break;
        case OutboxItem::Kind::Redemption:
            // No body: the server counts each player once per key, so a retry is harmless.
            path = voxproto::promoRedeemedPath(item->target);
            break;
    }
    // The answer needs just the id: delivered() uses it to remove the report and to find its
    // callbacks.
    int64_t id = item->id;
    call(method, path, std::move(body), [this, id](const HttpResponse& r) { delivered(id, r); });
}

void ServerLink::delivered(int64_t id, const HttpResponse& r) {
    // Frees the slot first, as pump() starts nothing while sending_ is set.
    sending_ = 0;
    bool ok = r.ok();
    // A report refused for good is removed just like a delivered one; kept at the front, it would
    // block those behind it.
    if (ok || !retryable(r)) {
        if (!ok) log::warning("online: the server refused a report for good (" + errorText(r) + ")");
        outbox_->remove(id);
        delay_ = 0;
        nextAttempt_ = clock_;
    } else {
        // Doubles from 1 s: after 256 the next would be 512, which is cut to 300.
        delay_ = delay_ <= 0 ? kFirstRetrySeconds : std::min(delay_ * 2, kLastRetrySeconds);
        // The server's wish can lengthen the pause but not shorten it: at a pause of 4, a wish of
        // 30 gives 30, 2 stays 4 and 900 becomes 300. The next doubling starts from the result, so
        // 30 leads to 60.
        if (r.retryAfter >= 0) delay_ = std::clamp(r.retryAfter, delay_, kLastRetrySeconds);
        nextAttempt_ = clock_ + delay_;
    }
    // Callbacks hear of this attempt and are then forgotten, so a later retry of the same report
    // runs without them.
    finish(id, ok);
    pump();
}

void ServerLink::finish(int64_t id, bool ok) {
    auto it = reportDone_.find(id);
    if (it == reportDone_.end()) return;
    // Moved out and erased before running: a callback may call report(), which changes
    // reportDone_.
    auto callbacks = std::move(it->second);
    reportDone_.erase(it);
    for (auto& cb : callbacks)
        if (cb) cb(ok);
}

void ServerLink::tick(double realSeconds) {
    // A negative step is ignored, so the clock does not run back and stretch a pause.
    clock_ += std::max(0.0, realSeconds);
    pump();
}

void ServerLink::deliver() {
    http_.deliver();
}

void ServerLink::frameBegin(Engine& engine) {
    // The tick comes first, so a request that is due starts before answers are handed out.
    tick(engine.time().unscaledDelta);
    // Also here: while a view covers the game (a held frame) only the frame's beginning runs,
    // and the view may be waiting for these very answers.
    deliver();
}

void ServerLink::afterFrame(Engine&) {
    deliver();
}

}  // namespace vox
