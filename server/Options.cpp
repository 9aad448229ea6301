// Parsing the command line.
#include "server/Options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <thread>

#ifndef VOX_SERVER_CONFIG
// Used when the build defines no path. It must be a string literal, because the help text joins it
// to its neighbours at compile time.
#define VOX_SERVER_CONFIG "voxarcade-server.json"
#endif

namespace voxserver {

namespace {
// The whole text must be one decimal number within lo..hi: "80x" fails because parsing stops
// before the end, and empty text or a number too big for int fails through ec. On a range failure
// v has already been overwritten, so a caller must not use it after false.
bool toInt(std::string_view s, int& v, int lo, int hi) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && v >= lo && v <= hi;
}

// "host:port", "redis://host:port" or "redis://host:port/"; the port is required.
bool hostPort(std::string_view s, std::string_view scheme, std::string& host, int& port) {
    if (s.substr(0, scheme.size()) == scheme) s.remove_prefix(scheme.size());
    if (!s.empty() && s.back() == '/') s.remove_suffix(1);
    // The last colon separates the port, so an IPv6 host keeps its own colons: "[::1]:8787" splits
    // into "[::1]" and "8787", and the brackets are then taken off. A colon in first place means
    // an empty host and is refused.
    auto colon = s.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    host = std::string(s.substr(0, colon));
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // An empty port fails in toInt, while 0 is accepted because --listen uses it to have a port
    // picked. The host is already stored by now, so false can leave host changed.
    return toInt(s.substr(colon + 1), port, 0, 65535);
}
}  // namespace

// Apart from the configuration file's path, the defaults in this text are typed by hand. A changed
// default in Options or a changed fallback at the end of parseOptions has to be repeated here.
std::string optionsHelp() {
    return "Usage: voxarcade-server [options]\n"
           "The game's online service: players, leaderboards, achievements and remote\n"
           "configuration over HTTP/1.1 with JSON, stored in PostgreSQL, ranked in Redis.\n"
           "\n"
           "  --listen HOST:PORT     where to serve (default 127.0.0.1:8787; port 0 picks one)\n"
           "  --database URL         PostgreSQL, libpq form (default\n"
           "                         postgresql://127.0.0.1:5432/voxarcade; also "
           "$VOX_DATABASE_URL)\n"
           "  --redis URL            Redis for the rank index (default redis://127.0.0.1:6379;\n"
           "                         also $VOX_REDIS_URL)\n"
           "  --redis-prefix TEXT    prefix of every Redis key (default vox:)\n"
           "  --config FILE          boards, achievements, configuration defaults, limits\n"
           "                         (default " VOX_SERVER_CONFIG
           ")\n"
           "  --data-dir DIR         where the token key is made on first start (default "
           "server-data)\n"
           "  --key-file FILE        the token key (default DATA-DIR/token.key); every copy of "
           "the\n"
           "                         server behind one balancer must read the same key\n"
           "  --threads N            worker threads for the requests that change something and\n"
           "                         wait for their commit (default 4 per core, at least 8);\n"
           "                         reads are answered on the event loop's threads (4 per core)\n"
           "  --max-connections N    connections held at once, busy or idle; more get 503 at\n"
           "                         once (default 4 x threads)\n"
           "  --db-connections N     PostgreSQL connections (default threads, at most 32)\n"
           "  --wait-db SECONDS      how long to wait for the database at start (default 30)\n"
           "  --request-timeout S    a request's headers and body must arrive within S seconds\n"
           "                         (default 10): a client trickling bytes is cut off\n"
           "  --keep-alive S         an idle kept-alive connection closes after S seconds (default "
           "5)\n"
           "  --top-cache-ms MS     a board's first page may be answered from memory for MS\n"
           "                         milliseconds (default 1000; 0: always from the database).\n"
           "                         A write through this copy that enters the top shows at\n"
           "                         once; through the other copies within MS. The names shown\n"
           "                         around a rank are held as long; a rename shows the same way\n"
           "  --commit-groups N      record writes are committed in groups, each group in one\n"
           "                         transaction; at most N groups commit at once (default 2)\n"
           "  --add-operator NAME    add an operator of the console at /console (or give one a\n"
           "                         new password), asking for the password on the terminal,\n"
           "                         then exit\n"
           "  --help                 this text\n"
           "\n"
           "The migrations are applied at start. SIGINT or SIGTERM stops the server.\n";
}

// Values are layered: the defaults in Options, then the environment, then the arguments from left
// to right, so the last of a repeated option wins. Only Run leaves `o` complete; Help and Bad
// return at once with whatever was set so far, and `error` is written only for Bad.
OptionsResult parseOptions(int argc, char** argv, Options& o, std::string& error) {
    o.configFile = VOX_SERVER_CONFIG;
    if (const char* db = std::getenv("VOX_DATABASE_URL")) o.databaseUrl = db;
    // This runs before any argument is read, so a malformed or empty variable ends in Bad even if
    // --redis is given too.
    if (const char* r = std::getenv("VOX_REDIS_URL"))
        if (!hostPort(r, "redis://", o.redisHost, o.redisPort)) {
            error = "VOX_REDIS_URL must be redis://HOST:PORT";
            return OptionsResult::Bad;
        }
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Tested before the check for a value, since it is the one option that takes none.
        // Arguments after it are not looked at.
        if (a == "--help" || a == "-h") return OptionsResult::Help;
        // Every other option needs a value, so a last argument standing alone is either unknown or
        // incomplete, and the message covers both.
        if (i + 1 >= argc) {
            error = "unknown option or missing value: " + std::string(a);
            return OptionsResult::Bad;
        }
        // The next argument is taken as the value whatever it looks like: "--threads --help" tries
        // to read "--help" as a number and ends in Bad.
        std::string_view v = argv[++i];
        bool ok = true;
        if (a == "--listen")
            ok = hostPort(v, "http://", o.host, o.port);
        else if (a == "--database")
            o.databaseUrl = v;
        else if (a == "--redis")
            ok = hostPort(v, "redis://", o.redisHost, o.redisPort);
        else if (a == "--redis-prefix")
            o.redisPrefix = v;
        else if (a == "--config")
            o.configFile = v;
        else if (a == "--data-dir")
            o.dataDir = v;
        else if (a == "--key-file")
            o.keyFile = v;
        else if (a == "--threads")
            ok = toInt(v, o.threads, 1, 1024);
        else if (a == "--max-connections")
            ok = toInt(v, o.maxConnections, 1, 100000);
        else if (a == "--db-connections")
            ok = toInt(v, o.dbConnections, 1, 1000);
        else if (a == "--wait-db")
            ok = toInt(v, o.waitSeconds, 0, 3600);
        else if (a == "--request-timeout")
            ok = toInt(v, o.requestSeconds, 1, 3600);
        else if (a == "--keep-alive")
            ok = toInt(v, o.keepAliveSeconds, 1, 3600);
        else if (a == "--top-cache-ms")
            ok = toInt(v, o.topCacheMs, 0, 3600000);
        else if (a == "--commit-groups")
            ok = toInt(v, o.commitGroups, 1, 64);
        else if (a == "--add-operator")
            o.addOperator = v;
        else {
            error = "unknown option " + std::string(a);
            return OptionsResult::Bad;
        }
        if (!ok) {
            error = "bad value for " + std::string(a) + ": " + std::string(v);
            return OptionsResult::Bad;
        }
    }
    // Zero means not given, since --threads accepts nothing below 1. hardware_concurrency may
    // return 0 when the count is unknown, and the lower limit of 8 covers that: 2 cores give 8
    // threads, 16 give 64.
    if (o.threads == 0)
        o.threads = std::max(8, 4 * static_cast<int>(std::thread::hardware_concurrency()));
    // Connections held at once, kept-alive idle ones too (until --keep-alive); more are refused
    // at once (503).
    if (o.maxConnections == 0) o.maxConnections = 4 * o.threads;
    // Like maxConnections, this is derived from threads, so threads must be settled first. 64
    // threads give 256 connections and 32 for the database; --threads 4 gives 16 and 4.
    if (o.dbConnections == 0) o.dbConnections = std::min(o.threads, 32);
    return OptionsResult::Run;
}

}  // namespace voxserver
