// The game's link to its own online server: who this device is there (it signs in with the
// install id and keeps the token it gets, renewing it when the server no longer takes it), calls
// that need the token, and the outbox of reports, sent one after another with growing pauses
// while the server cannot be reached (1 s, 2 s, 4 s … up to 5 min). Nothing here ever waits:
// requests travel on the HTTP client's worker, answers come back on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Module.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Outbox.h"

namespace vox {

struct Options;

// What the settings screen tells the player: no server set, not heard from yet, answering, or
// not answering.
enum class ServerState { Local, Connecting, Online, Offline };
const char* serverStateName(ServerState state);

class ServerLink : public Module {
  public:
    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kLastRetrySeconds = 300;
    static constexpr double kRequestSeconds = 10;
    // The outbox cache key the sign-in is kept under.
    static constexpr const char* kTokenKey = "token";

    // `url` without a trailing slash; `database` the progress database file (empty: memory only).
    // `deviceId` and `playerName` are read when signing in.
    ServerLink(std::string url, std::string database, std::function<std::string()> deviceId,
               std::function<std::string()> playerName);
    ~ServerLink() override;

    // The server address of the settings ("server": {"url": ...}), overridden by --server; empty
    // for none. A bad address in the settings is a problem and no server.
    static std::string urlFrom(const nlohmann::json& settings, const Options& options,
                               std::vector<std::string>& problems);
    static void registerOptions();

    const std::string& url() const { return url_; }
    ServerState state() const { return state_; }
    int64_t playerId() const { return playerId_; }
    bool signedIn() const { return !token_.empty(); }

    // A call to the server with the device's token; it signs in first when there is none, and
    // once more when the server refuses the token (it expired, or the server's key changed).
    // `path` may carry a query. No answer at all comes back with status 0.
    void call(const std::string& method, const std::string& path, std::string body,
              HttpClient::Done done, std::vector<std::string> headers = {});

    // Keeps a report in the outbox and sends it when its turn comes. `done` hears the outcome of
    // the first attempt that carries it (the report stays in the outbox after a failed one).
    void report(OutboxItem item, std::function<void(bool ok)> done = {});
    Outbox& outbox() { return *outbox_; }
    // Seconds before the next attempt after failures (0 while the server takes reports).
    double retryDelay() const { return delay_; }

    // Advances the link's clock and starts what is due; delivers the answers that came.
    void tick(double realSeconds);
    void deliver();
    size_t requestsInFlight() const { return http_.pending(); }

    void frameBegin(Engine& engine) override;
    void afterFrame(Engine& engine) override;

  private:
    struct Call {
        std::string method, path, body;
        std::vector<std::string> headers;
        HttpClient::Done done;
        bool renewed = false;
    };
    void signIn();
    void send(Call call);
    void heard(const HttpResponse& r);
    void loadToken();
    void pump();
    void delivered(int64_t id, const HttpResponse& r);
    void finish(int64_t id, bool ok);

    std::string url_;
    std::function<std::string()> deviceId_;
    std::function<std::string()> playerName_;
    HttpClient http_;
    std::unique_ptr<Outbox> outbox_;
    ServerState state_ = ServerState::Connecting;
    std::string token_;
    int64_t playerId_ = 0;
    int64_t expiresAt_ = 0;
    bool signingIn_ = false;
    std::vector<Call> waiting_;  // calls waiting for a sign-in
    double clock_ = 0;
    double delay_ = 0;
    double nextAttempt_ = 0;
    int64_t sending_ = 0;
    std::map<int64_t, std::vector<std::function<void(bool)>>> reportDone_;
};

}  // namespace vox
