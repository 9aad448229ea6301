// The game's own server for a test, with a PostgreSQL and a Redis of its own on loopback, made
// in a temporary folder by the server's stack script (which runs PostgreSQL as an unprivileged
// user) and removed afterwards. The server can be stopped and started again on the same port,
// as a server that goes away during play and comes back.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "engine/testing/Harness.h"

namespace voxtest {

class RealServer {
  public:
    RealServer() : dir_(vox::testing::makeTempFolder("voxarcade-online")) {
        std::filesystem::permissions(dir_, std::filesystem::perms::all);
        // A stack that cannot have its ports (one the script picks may be held by some other
        // program's connection) is made again in a folder of another name, which the script
        // turns into other ports.
        std::string out;
        for (int attempt = 0; attempt < 4; ++attempt) {
            stack_ = dir_ + "/stack" + std::to_string(attempt);
            out = run(stack() + " start " + stack_);
            startOutput_ += out;
            if (out.find("VOX_REDIS_URL=") != std::string::npos) break;
            run(stack() + " stop " + stack_);
        }
        // "export PGHOST=… PGPORT=… VOX_DATABASE_URL='…' VOX_REDIS_URL=…": into our environment,
        // for the server we start and for psql.
        std::regex pair(R"re(([A-Z_]+)='?([^' \n]*)'?)re");
        for (std::sregex_iterator it(out.begin(), out.end(), pair), end; it != end; ++it)
            setenv((*it)[1].str().c_str(), (*it)[2].str().c_str(), 1);
        ready_ = out.find("VOX_REDIS_URL=") != std::string::npos;
        if (ready_) start();
    }
    ~RealServer() {
        stop();
        run(stack() + " stop " + stack_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    RealServer(const RealServer&) = delete;
    RealServer& operator=(const RealServer&) = delete;

    bool ready() const { return ready_ && started_; }
    // What the stack script and the server said, for a failure message.
    std::string said() const {
        return startOutput_ + slurp(dir_ + "/server.log");
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Starts the server on a port of its own, and on the same port again after a stop(): the
    // game keeps its URL. Returns once the server answers, waiting as long as a loaded machine
    // needs (a minute at the most).
    void start() {
        std::string log = dir_ + "/server.log";
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int attempt = 0; std::chrono::steady_clock::now() < until; ++attempt) {
            // A port below the range outgoing connections are given, so that none can take it
            // while the server is stopped; only the first start may move to another.
            if (port_ == 0 || (!started_ && attempt > 0)) port_ = pickPort(attempt);
            std::filesystem::remove(log);
            pid_t parent = getpid();
            pid_ = fork();
            if (pid_ == 0) {
                // Dies with the test, so that a crashed test leaves no server holding its output.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != parent) _exit(127);
                std::string listen = "127.0.0.1:" + std::to_string(port_);
                std::string data = dir_ + "/server-data";
                if (!freopen(log.c_str(), "w", stderr)) _exit(127);
                dup2(fileno(stderr), STDOUT_FILENO);
                execl(VOX_SERVER_PATH, VOX_SERVER_PATH, "--listen", listen.c_str(), "--data-dir",
                      data.c_str(), "--threads", "16", (char*)nullptr);
                _exit(127);
            }
            // "listening on http://127.0.0.1:PORT", or the server gave up (its port was taken).
            static const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+))");
            bool up = false, exited = false;
            while (!up && !exited && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                up = std::regex_search(slurp(log), listening) && answers();
                exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
            }
            if (up) {
                started_ = true;
                return;
            }
            if (!exited) stop();
            pid_ = 0;
        }
    }
    // Kills the server at once, as a crash or a pulled cable would.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    // One SQL statement through psql, as an operator would run it.
    std::string sql(const std::string& statement) {
        return run("psql -qtAX -c \"" + statement + "\"");
    }

  private:
    static std::string stack() { return std::string(VOX_SOURCE_DIR) + "/server/scripts/stack"; }
    static std::string run(const std::string& command) {
        std::string out;
        FILE* p = popen((command + " 2>&1").c_str(), "r");
        if (!p) return out;
        std::array<char, 512> buf{};
        while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        pclose(p);
        return out;
    }
    static std::string slurp(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "r");
        if (!f) return {};
        std::string out;
        std::array<char, 512> buf{};
        while (size_t n = fread(buf.data(), 1, buf.size(), f)) out.append(buf.data(), n);
        std::fclose(f);
        return out;
    }
    // A free loopback port from 10000 up to the outgoing range, a different one per process and try.
    static int pickPort(int attempt) {
        int low = 10000, high = 32767, eph = 0;
        if (FILE* f = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
            if (std::fscanf(f, "%d", &eph) == 1 && eph - 1 < high && eph - 1 > low) high = eph - 1;
            std::fclose(f);
        }
        int p = low + int((unsigned(getpid()) * 7919u + unsigned(attempt) * 104729u) % unsigned(high - low));
        for (int i = 0; i < high - low; ++i, p = p + 1 > high ? low : p + 1) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(uint16_t(p));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bool free = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            close(fd);
            if (free) return p;
        }
        return 0;
    }
    bool answers() const {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        return ok;
    }
    std::string dir_;
    std::string stack_;  // the stack's folder
    std::string startOutput_;
    bool ready_ = false;
    pid_t pid_ = 0;
    int port_ = 0;
    bool started_ = false;  // the port is the server's for good once it has listened on it
};

}  // namespace voxtest
