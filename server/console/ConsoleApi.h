// The live-operations console at /console: its page, and the calls the page makes under
// /console/api. Sign-in is by operator name and password; the session is an HttpOnly,
// SameSite=Strict cookie scoped to /console, so a player's bearer token never opens the console
// and the browser never sends the console's cookie to the players' API. Every call that changes
// something carries the session's CSRF token in X-CSRF-Token and a JSON body.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "server/console/ConsoleHttp.h"
#include "server/console/ConsoleStore.h"
#include "server/console/Metrics.h"

namespace voxserver::console {

inline constexpr std::string_view kConsolePrefix = "/console";
inline constexpr std::string_view kSessionCookie = "vox_console";
inline constexpr std::string_view kCsrfHeader = "x-csrf-token";

struct BoardInfo {
    std::string id;
    std::string title;
};

struct ConsoleOptions {
    std::vector<BoardInfo> boards;
    std::chrono::seconds sessionLifetime{8 * 60 * 60};
    // Secure cookies: on whenever the console is reached through TLS (the proxy in front of the
    // server); off only for a console on loopback over plain HTTP.
    bool secureCookie = true;
    // Unix seconds now; tests move it.
    std::function<std::int64_t()> now;
};

class ConsoleApi {
  public:
    ConsoleApi(ConsoleStore& store, MetricsSource* metrics, ConsoleOptions options);

    // True for every path the console answers (/console and below).
    static bool owns(const std::string& path);
    ConsoleResponse handle(const ConsoleRequest& request);

  private:
    struct Session {
        std::string id;
        SessionInfo info;
    };
    ConsoleStore& store_;
    MetricsSource* metrics_;
    ConsoleOptions options_;
    std::mutex healthMutex_;
    std::vector<RouteMetrics> lastReading_;
    std::chrono::steady_clock::time_point lastReadingAt_{};

    ConsoleResponse api(const ConsoleRequest& r, const std::string& tail);
    ConsoleResponse signIn(const ConsoleRequest& r);
    ConsoleResponse health();
    // The session of the request's cookie, or an error answer in `refusal`.
    bool authenticate(const ConsoleRequest& r, bool changes, Session& out,
                      ConsoleResponse& refusal);
    bool knownBoard(const std::string& id) const;
};

}  // namespace voxserver::console
