// The console's routes and the promo-redemption report, joined to the server's router.
#include "server/ConsoleRoutes.h"

#include <algorithm>

#include "protocol/Json.h"

namespace voxserver {

namespace {

// The complete list of codes that can be reported. The match is exact and case-sensitive, and a
// code left out of this list is answered with 404.
const char* const kPromoKeys[] = {"promocode1", "promocode2", "promocode3", "promocode4"};

// Takes the board list from the configuration once, at construction. Each board's id fills both
// fields of its entry.
console::ConsoleOptions consoleOptions(const ServerConfig& config,
                                       std::function<std::int64_t()> now) {
    console::ConsoleOptions o;
    for (const BoardConfig& b : config.boards) o.boards.push_back({b.id, b.id});
    o.now = std::move(now);
    return o;
}

// Copies everything, because the server's request is const and the console has request and
// response types of its own.
console::ConsoleRequest toConsole(const HttpRequest& r) {
    console::ConsoleRequest c;
    c.method = r.method;
    c.path = r.path;
    for (const auto& [k, v] : r.query) c.query.emplace(k, v);
    for (const auto& [k, v] : r.headers) c.headers.emplace(k, v);
    c.body = r.body;
    return c;
}

// Takes the response by rvalue so that the body and headers are moved, not copied.
HttpResponse fromConsole(console::ConsoleResponse&& c) {
    HttpResponse r;
    r.status = c.status;
    r.body = std::move(c.body);
    r.contentType = std::move(c.contentType);
    r.headers = std::move(c.headers);
    return r;
}

}  // namespace

// Reads the totals afresh on each call and keeps no snapshot. The counts are held as cumulative
// ones, so they go through perBucket on the way out, while the bounds pass unchanged.
std::vector<console::RouteMetrics> ConsoleRoutes::MetricsReader::readMetrics() {
    std::vector<console::RouteMetrics> out;
    for (const Metrics::RouteTotals& t : m_.totals()) {
        out.push_back({t.route, t.requests, t.errors, t.bounds, console::perBucket(t.cumulative)});
    }
    return out;
}

// Member order matters: `console_` is given `store_` and `metrics_`, so both are declared, and
// therefore built, before it. `now` is copied and not moved, since the store and the console each
// need one.
ConsoleRoutes::ConsoleRoutes(const ServerConfig& config, Pool& db, RankIndex& index,
                             TopCache& topCache, Metrics& metrics,
                             std::function<std::int64_t()> now)
    : store_(config, db, index, topCache, now),
      metrics_(metrics),
      console_(store_, &metrics_, consoleOptions(config, now)) {}

// The handlers keep `this` and a reference to `api`, so both objects must outlive any request the
// router serves.
void ConsoleRoutes::addTo(Api& api) {
    Router& router = api.router();
    // One handler serves every console route. It drops the router's path parameters, and the
    // console works from the method and full path.
    auto handler = [this](const HttpRequest& r, const PathParams&) {
        return fromConsole(console_.handle(toConsole(r)));
    };
    // One pattern per call, so the metrics name each.
    const std::pair<const char*, const char*> routes[] = {
        {"GET", "/console"},
        {"GET", "/console/"},
        {"GET", "/console/{asset}"},
        {"POST", "/console/api/signin"},
        {"POST", "/console/api/signout"},
        {"GET", "/console/api/session"},
        {"GET", "/console/api/config"},
        {"GET", "/console/api/config/history"},
        {"PUT", "/console/api/config/{key}"},
        {"DELETE", "/console/api/config/{key}"},
        {"GET", "/console/api/boards"},
        {"GET", "/console/api/boards/{board}"},
        {"DELETE", "/console/api/boards/{board}/records/{player}"},
        {"GET", "/console/api/players"},
        {"PUT", "/console/api/players/{player}/ban"},
        {"DELETE", "/console/api/players/{player}/ban"},
        {"GET", "/console/api/audit"},
        {"GET", "/console/api/health"},
    };
    // A new console route has to be added to the table above as well, or the router will not pass
    // it on.
    for (const auto& [method, pattern] : routes) router.add(method, pattern, handler);

    // The game reports a redeemed code once it has paid it; each player counts once per code.
    router.add("POST", voxproto::promoRedeemedPath("{key}"),
               [this, &api](const HttpRequest& r, const PathParams& p) {
                   // This route uses the player's token and rate limit, like the game's other
                   // calls, not the console's sign-in.
                   HttpResponse refusal;
                   auto player = api.authorise(r, refusal);
                   if (!player) return refusal;
                   const std::string& key = p.at("key");
                   if (std::find(std::begin(kPromoKeys), std::end(kPromoKeys), key) ==
                       std::end(kPromoKeys))
                       return errorResponse(404, voxproto::errc::kNotFound, "no such promo code");
                   // Separate from the outcome: a repeated report still gets a 200, with `counted`
                   // telling whether this one was added.
                   bool counted = false;
                   console::Outcome o = store_.recordRedemption(*player, key, counted);
                   if (o == console::Outcome::unavailable)
                       return errorResponse(503, voxproto::errc::kUnavailable,
                                            "the storage is unavailable");
                   if (o != console::Outcome::ok)
                       return errorResponse(500, voxproto::errc::kInternal, "internal error");
                   HttpResponse ok;
                   ok.body = voxproto::dump(voxproto::PromoRedeemedAnswer{key, counted});
                   return ok;
               });
}

}  // namespace voxserver
