// What the server's tests share: the PostgreSQL and Redis that server/scripts/stack started for
// this run (found through the environment it exports), a fresh database per test, real server
// processes on loopback ports, and a small JSON client over real HTTP.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace servertest {

using Json = nlohmann::json;

// The stack of this run. Every test that needs it skips loudly if it is missing? No: fails.
struct Stack {
    static std::string dir();       // VOX_STACK_DIR
    static std::string redisUrl();  // VOX_REDIS_URL
    static int redisPort();
    // Runs server/scripts/stack with a command ("pg-restart", "redis-kill", ...); its exit code.
    static int run(const std::string& command);
    // Runs a redis-cli command against the stack's Redis; its output.
    static std::string redis(const std::string& args);
};

// A new, empty database with a unique name; dropped by nobody (the stack's folder goes).
std::string freshDatabase();

// Runs one SQL statement on a database; the first column of each row.
std::vector<std::string> sql(const std::string& database, const std::string& statement);

struct ServerOptions {
    std::string database;
    std::string redisPrefix;  // one per test, so tests do not share ranks
    std::string dataDir;      // shared by copies that must accept each other's tokens
    std::string configJson;   // empty: the shipped configuration
    std::vector<std::string> extra;
};

ServerOptions defaultOptions();
// The shipped configuration with the per-player limit raised out of the way of load tests.
std::string unlimitedConfig();

// One voxarcade-server process, started on a free port; stopped (SIGTERM) when this ends.
class Server {
  public:
    explicit Server(const ServerOptions& o);
    ~Server();
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    void kill9();
    const ServerOptions& options() const { return options_; }

  private:
    ServerOptions options_;
    pid_t pid_ = -1;
    int port_ = 0;
};

struct Reply {
    int status = 0;  // 0 when no answer came
    Json body;
    std::string text;
    httplib::Headers headers;
    std::string header(const std::string& name) const;
};

// A keep-alive client of one server, optionally with a player's token.
class Client {
  public:
    explicit Client(int port);
    Reply get(const std::string& path, const httplib::Headers& extra = {});
    Reply post(const std::string& path, const Json& body);
    Reply put(const std::string& path, const Json& body);
    Reply send(const std::string& method, const std::string& path, const std::string& body,
               const httplib::Headers& extra = {});
    // Signs in a device (made from `device`), keeps its token; the player id.
    std::int64_t signIn(const std::string& device, const std::string& name = "");
    std::string token;

  private:
    std::unique_ptr<httplib::Client> c_;
};

// Waits (up to 5 s) until the rank index of a board period is ready, so answers come from it.
bool waitForIndex(const ServerOptions& o, const std::string& board, const std::string& period);

// Raw bytes to a port and whatever came back before it closed or `seconds` passed.
std::string rawExchange(int port, const std::string& bytes, double seconds);

}  // namespace servertest
