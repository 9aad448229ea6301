// The server tests' harness.
#include "tests/server/Harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace servertest {

namespace {
// Reads a variable the stack exports. An empty value is refused like an unset one, so a broken
// setup stops here with a hint instead of giving an empty path or port later.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v)
        throw std::runtime_error(
            std::string(name) +
            " is not set: run the server tests through server/scripts/stack run");
    return v;
}
std::atomic<int> counter{0};
// The process id keeps test programs that run at the same time apart, and the counter, shared by
// all stems, keeps names apart within one. In process 4242 the first two calls could give
// "t_4242_1" and "data_4242_2".
std::string unique(const char* stem) {
    return std::string(stem) + std::to_string(getpid()) + "_" + std::to_string(++counter);
}
}  // namespace

std::string Stack::dir() {
    return env("VOX_STACK_DIR");
}
std::string Stack::redisUrl() {
    return env("VOX_REDIS_URL");
}
// Takes what follows the last colon, and atoi stops at the first non-digit: a URL ending in
// ":6400" or ":6400/0" gives 6400.
int Stack::redisPort() {
    return std::atoi(redisUrl().substr(redisUrl().rfind(':') + 1).c_str());
}

int Stack::run(const std::string& command) {
    // The command goes to the shell unquoted, so it may hold several words; only the folder is
    // quoted.
    std::string line =
        std::string(VOX_SOURCE_DIR) + "/server/scripts/stack " + command + " '" + dir() + "'";
    int rc = std::system(line.c_str());
    // -1 means there is no exit code to report: the shell could not be started or was ended by a
    // signal.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string Stack::redis(const std::string& args) {
    // Error output is merged into the result, so a refused connection shows up as text. The exit
    // code is dropped, and callers must judge by what was printed.
    std::string line = "redis-cli -p " + std::to_string(redisPort()) + " " + args + " 2>&1";
    std::string out;
    if (FILE* p = popen(line.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Opens and closes a connection of its own on each call, so session settings or an open
// transaction do not carry over to the next call. Failures throw, with the database's message.
std::vector<std::string> sql(const std::string& database, const std::string& statement) {
    PGconn* c = PQconnectdb(("dbname=" + database).c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it. A
        // failed PQconnectdb still returns an object that has to be finished.
        std::string e = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot reach the test database: " + e);
    }
    PGresult* r = PQexec(c, statement.c_str());
    std::vector<std::string> rows;
    ExecStatusType st = PQresultStatus(r);
    // Statements without a result set, such as INSERT, end in PGRES_COMMAND_OK and give an empty
    // vector.
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        std::string e = PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
        throw std::runtime_error(statement + ": " + e);
    }
    // An SQL NULL comes back as an empty string, the same as empty text.
    for (int i = 0; i < PQntuples(r); ++i) rows.push_back(PQgetvalue(r, i, 0));
    PQclear(r);
    PQfinish(c);
    return rows;
}

std::string freshDatabase() {
    std::string name = unique("t_");
    // CREATE DATABASE needs a connection to a database that already exists, hence "voxarcade". The
    // name is lower case letters, digits and underscores, so it needs no quoting.
    sql("voxarcade", "CREATE DATABASE " + name);
    return name;
}

// Every call creates another database. Servers meant to share data must be given copies of one
// result, not the results of two calls.
ServerOptions defaultOptions() {
    ServerOptions o;
    o.database = freshDatabase();
    o.redisPrefix = unique("t") + ":";
    o.dataDir = Stack::dir() + "/" + unique("data_");
    return o;
}

std::string unlimitedConfig() {
    std::ifstream shipped(std::string(VOX_SOURCE_DIR) + "/server/voxarcade-server.json");
    Json config = Json::parse(shipped);
    config["requests_per_minute"] = 1000000;
    return config.dump();
}

// Starts the process and returns once it has printed its address. Port 0 lets the system pick a
// free port, so the number has to be read back from the server's output.
Server::Server(const ServerOptions& o) : options_(o) {
    std::vector<std::string> args = {VOX_SERVER_PATH,
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--database",
                                     "dbname=" + o.database,
                                     "--redis",
                                     Stack::redisUrl(),
                                     "--redis-prefix",
                                     o.redisPrefix,
                                     "--data-dir",
                                     o.dataDir,
                                     "--threads",
                                     "32",
                                     "--wait-db",
                                     "30"};
    if (!o.configJson.empty()) {
        std::string path = Stack::dir() + "/" + unique("config_") + ".json";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the server is started.
        std::ofstream(path) << o.configJson;
        args.insert(args.end(), {"--config", path});
    }
    // The test's own arguments follow the defaults, so a flag given twice has the test's value
    // last, as with HostileLimits' --threads 2 after the 32 above.
    args.insert(args.end(), o.extra.begin(), o.extra.end());
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    // Taken before the fork, so the child can compare it with its parent.
    pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // A test that dies takes its servers with it: none is left holding the run's output
        // open (ctest would wait for it until its timeout).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal will come; a changed parent
        // id reveals that case.
        if (getppid() != parent) _exit(127);
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    // While this process held the write end, a server that died at startup would never show as end
    // of file below.
    close(out[1]);
    // Its first lines say where it listens.
    std::string seen;
    // A generous bound: on a loaded machine the start (database, migrations) can take a while.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (port_ == 0 && std::chrono::steady_clock::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        // Waking every 200 ms lets the loop check its deadline even when the server prints
        // nothing.
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[512];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, n);
        auto at = seen.find("http://127.0.0.1:");
        // The address prefix is 17 characters long. A read may end in the middle of the number, so
        // the port is taken only once the space after it has arrived; otherwise 40123 could be
        // read as 401.
        if (at != std::string::npos && seen.find(' ', at + 17) != std::string::npos)
            port_ = std::atoi(seen.c_str() + at + 17);
    }
    close(out[0]);
    // A constructor that throws gets no destructor call, so the child is killed and reaped here.
    if (port_ == 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("the server did not start: " + seen);
    }
}

Server::~Server() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Up to 50 waits of 100 ms give the server about 5 s to end by itself.
    for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // If the loop already reaped the child, waitpid now returns -1, not 0, and the kill is
    // skipped.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
}

void Server::kill9() {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    // Tells the destructor that there is nothing left to stop.
    pid_ = -1;
}

// A missing header and an empty one both give "". Names match whatever their case, as httplib's
// header map compares them that way.
std::string Reply::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
}

Client::Client(int port) : c_(std::make_unique<httplib::Client>("127.0.0.1", port)) {
    c_->set_keep_alive(true);
    c_->set_tcp_nodelay(true);
    // Bounds for a machine under heavy load, where an answer can be seconds late; a test that
    // needs a short wait says so itself.
    c_->set_read_timeout(30, 0);
    c_->set_connection_timeout(10, 0);
}

// Does not throw when the exchange fails: the Reply then keeps status 0 and a null body. The body
// is sent as given, so malformed JSON can go through here.
Reply Client::send(const std::string& method, const std::string& path, const std::string& body,
                   const httplib::Headers& extra) {
    httplib::Request req;
    req.method = method;
    req.path = path;
    req.headers = extra;
    // An Authorization header passed by the caller wins over the client's token.
    if (!token.empty() && !req.has_header("Authorization"))
        req.headers.emplace("Authorization", "Bearer " + token);
    if (method != "GET" && method != "HEAD") {
        req.body = body;
        req.headers.emplace("Content-Type", "application/json");
    }
    httplib::Response res;
    httplib::Error err = httplib::Error::Success;
    Reply r;
    if (!c_->send(req, res, err)) return r;
    r.status = res.status;
    r.text = res.body;
    r.headers = res.headers;
    // Exceptions are off: text that is not JSON gives a discarded value, and the test can still
    // look at status and text.
    r.body = Json::parse(res.body, nullptr, false);
    return r;
}

Reply Client::get(const std::string& path, const httplib::Headers& extra) {
    return send("GET", path, "", extra);
}
Reply Client::post(const std::string& path, const Json& body) {
    // dump() throws on invalid UTF-8, so tests with broken bytes call send() instead.
    return send("POST", path, body.dump());
}
Reply Client::put(const std::string& path, const Json& body) {
    return send("PUT", path, body.dump());
}

std::int64_t Client::signIn(const std::string& device, const std::string& name) {
    Json body = {{"device_id", "device-" + device}};
    if (!name.empty()) body["name"] = name;
    std::string saved;
    // Empties the token first, so the sign-in goes out without the previous player's
    // Authorization. If it fails, the client stays signed out.
    saved.swap(token);
    Reply r = post("/v1/auth/device", body);
    if (r.status != 200)
        throw std::runtime_error("sign-in failed: " + std::to_string(r.status) + " " + r.text);
    token = r.body["token"];
    return r.body["player_id"];
}

bool waitForIndex(const ServerOptions& o, const std::string& board, const std::string& period) {
    std::string key = o.redisPrefix + "{" + board + ":" + period + "}:ready";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        // redis-cli prints a bare "1" into a pipe when the key exists; an error text does not
        // start with it.
        if (Stack::redis("EXISTS " + key).rfind("1", 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Returns "" when the connection fails. The time limit covers only the reading, which starts after
// the sending ends.
std::string rawExchange(int port, const std::string& bytes, double seconds) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return "";
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL, a server that closes early would end the test process with
        // SIGPIPE.
        ssize_t n = ::send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // A refused send is not an error here: the server may have answered before reading
        // everything, and that answer is still read below.
        if (n <= 0) break;
        sent += n;
    }
    std::string out;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buf[4096];
        ssize_t n = recv(s, buf, sizeof buf, 0);
        if (n <= 0) break;
        out.append(buf, n);
        // A whole answer is in: no need to wait for the close.
        auto end = out.find("\r\n\r\n");
        auto length = out.find("Content-Length: ");
        if (end != std::string::npos && length != std::string::npos && length < end &&
            out.size() >= end + 4 + std::stoul(out.substr(length + 16)))
            break;
    }
    close(s);
    return out;
}

}  // namespace servertest
