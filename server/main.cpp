// voxarcade-server: the game's online service. Reads its configuration, makes or reads its token
// key, migrates the database, then serves the API until SIGINT or SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "server/Api.h"
#include "server/ConsoleRoutes.h"
#include "server/HttpServer.h"
#include "server/Migrations.h"
#include "server/Options.h"
#include "server/PgServices.h"
#include "server/console/Password.h"
#include "server/console/TerminalPassword.h"
#include "server/console/Validate.h"

using namespace voxserver;

namespace {

// --add-operator NAME: the password from the terminal (never the command line), hashed, stored.
int addOperator(PgConsoleStore& store, const std::string& name) {
    // The name is checked before the prompt, so a bad one costs no typing. Bad input returns 2 and
    // a failed store returns 1, the same split main uses.
    if (!console::isOperatorName(name)) {
        std::fprintf(stderr, "voxarcade-server: an operator name is 1 to 32 of a-z A-Z 0-9 _ . -\n");
        return 2;
    }
    std::string password, error;
    if (!console::readNewPassword(STDIN_FILENO, stderr, password, error)) {
        std::fprintf(stderr, "voxarcade-server: %s\n", error.c_str());
        return 2;
    }
    std::string hash = console::hashPassword(password);
    bool created = false;
    // An empty hash counts as a failure, and the short circuit keeps it from reaching the store.
    if (hash.empty() || store.upsertOperator(name, hash, created) != console::Outcome::ok) {
        std::fprintf(stderr, "voxarcade-server: could not store the operator\n");
        return 1;
    }
    std::printf(created ? "voxarcade-server: operator %s added\n"
                        : "voxarcade-server: operator %s has a new password\n",
                name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    switch (parseOptions(argc, argv, o, error)) {
        case OptionsResult::Help:
            std::fputs(optionsHelp().c_str(), stdout);
            return 0;
        case OptionsResult::Bad:
            std::fprintf(stderr, "voxarcade-server: %s (see --help)\n", error.c_str());
            return 2;
        case OptionsResult::Run:
            break;
    }
    auto config = loadServerConfig(o.configFile, error);
    if (!config) {
        std::fprintf(stderr, "voxarcade-server: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    // A configured key file wins over the data folder: with dataDir "data" and no keyFile the path
    // is "data/token.key".
    auto key = loadOrCreateKey(o.keyFile.empty() ? o.dataDir + "/token.key" : o.keyFile, error);
    if (!key) {
        std::fprintf(stderr, "voxarcade-server: %s\n", error.c_str());
        return 1;
    }

    // SIGINT and SIGTERM are taken by one thread; every thread made after this inherits the mask.
    sigset_t stopSignals;
    // The mask has to be set before the first thread is made. sigwait needs these signals blocked
    // in every thread; one thread without the mask could receive SIGTERM and its default action
    // would end the process at once.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed raises SIGPIPE, which ends the process by
    // default. Ignored, it becomes an ordinary write error.
    signal(SIGPIPE, SIG_IGN);

    Pool db(o.databaseUrl, o.dbConnections);
    // The database may still be starting (make server starts all three at once).
    std::unique_ptr<Connection> admin;
    // A steady clock, so setting the system's time cannot stretch or cut the wait.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(o.waitSeconds);
    DbError dbError;
    // The connection is tried before the deadline is looked at, so even waitSeconds = 0 gets one
    // attempt. dbError is passed to each attempt and printed after the last.
    while (!(admin = db.connect(dbError)) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!admin) {
        std::fprintf(stderr, "voxarcade-server: cannot reach the database: %s\n",
                     dbError.detail.c_str());
        return 1;
    }
    int applied = 0;
    // Migrations run before the console, the services and the operator command touch the database,
    // so all of them meet the current schema.
    if (!migrate(*admin, builtInMigrations(), applied, error)) {
        std::fprintf(stderr, "voxarcade-server: %s\n", error.c_str());
        return 1;
    }
    admin.reset();
    if (applied > 0) std::printf("voxarcade-server: applied %d migration(s)\n", applied);

    RankIndex index(o.redisHost, o.redisPort, o.redisPrefix, o.threads);
    Metrics metrics;
    auto now = [] { return std::int64_t(std::time(nullptr)); };
    // The longest page and one more row, which tells whether a next page exists.
    TopCache topCache(std::chrono::milliseconds(o.topCacheMs), voxproto::kMaxLimit + 1);
    ConsoleRoutes console(*config, db, index, topCache, metrics, now);
    // Adding an operator ends here: after the migrations, before the configuration is seeded or a
    // port is bound.
    if (!o.addOperator.empty()) return addOperator(console.store(), o.addOperator);
    PgServices services(*config, db, index, metrics, topCache, o.commitGroups);
    if (!services.seedConfig(error)) {
        std::fprintf(stderr, "voxarcade-server: cannot write the configuration's defaults: %s\n",
                     error.c_str());
        return 1;
    }
    TokenSigner signer(*key);
    Api api(
        *config, signer, services, metrics, [] { return std::int64_t(std::time(nullptr)); },
        [&index] { return index.errors(); });
    // The console's routes join the api before its router is handed to the server below.
    console.addTo(api);
    HttpOptions http;
    http.host = o.host;
    http.port = o.port;
    http.threads = o.threads;
    http.maxConnections = o.maxConnections;
    http.requestSeconds = o.requestSeconds;
    http.keepAliveSeconds = o.keepAliveSeconds;
    // Locals are destroyed in reverse order, so the server goes before the api, the services and
    // the pool it was built upon. Keep that order when adding objects here.
    HttpServer server(http, api.router(), metrics);
    if (!server.bind(error)) {
        std::fprintf(stderr, "voxarcade-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("voxarcade-server: listening on http://%s:%d (%d threads)\n", o.host.c_str(),
                server.port(), o.threads);
    // Standard output is fully buffered when it is not a terminal, so without the flush a script
    // waiting for this line might not see it.
    std::fflush(stdout);
    // The thread uses stopSignals and the server by reference, so it must be joined before main
    // returns.
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    server.run();
    // Stopped by a signal; when run() ended by itself, wake the stopper so it can be joined.
    kill(getpid(), SIGTERM);
    // If a signal had already woken the stopper, the extra SIGTERM just stays pending, since it is
    // blocked, and the exit code is still 0.
    stopper.join();
    std::printf("voxarcade-server: stopped\n");
    return 0;
}
