// The API's routes, version 1: each handler checks the token, the player's rate, the path's ids and
// the body, then makes one call of the service layer and writes its answer. Nothing here touches
// the storage directly; `Services` does.
#pragma once

#include <cstdint>
#include <functional>

#include "server/Http.h"
#include "server/Metrics.h"
#include "server/ServerConfig.h"
#include "server/Services.h"
#include "server/Token.h"

namespace voxserver {

class Api {
  public:
    // `now` gives the time in seconds since 1970 (tokens, periods, limits).
    Api(const ServerConfig& config, const TokenSigner& signer, Services& services, Metrics& metrics,
        std::function<std::int64_t()> now, std::function<std::uint64_t()> indexErrors);
    const Router& router() const { return router_; }
    // For routes of other files (the console, promo reports) to join the same router.
    Router& router() { return router_; }

    // The player the request's token names, or the answer to give instead (401, 429).
    std::optional<std::int64_t> authorise(const HttpRequest& req, HttpResponse& refusal);

  private:
    const ServerConfig& config_;
    const TokenSigner& signer_;
    Services& services_;
    Metrics& metrics_;
    std::function<std::int64_t()> now_;
    std::function<std::uint64_t()> indexErrors_;
    Router router_;

    HttpResponse authDevice(const HttpRequest& req);
    HttpResponse renameMe(const HttpRequest& req);
    HttpResponse submit(const HttpRequest& req, const PathParams& p);
    HttpResponse board(const HttpRequest& req, const PathParams& p);
    HttpResponse aroundMe(const HttpRequest& req, const PathParams& p);
    HttpResponse progress(const HttpRequest& req, const PathParams& p);
    HttpResponse myAchievements(const HttpRequest& req);
    HttpResponse config(const HttpRequest& req);
    HttpResponse health();
    HttpResponse metrics();
};

// A page cursor's text and back.
std::string encodeCursor(const Cursor& c);
std::optional<Cursor> decodeCursor(std::string_view text);

}  // namespace voxserver
