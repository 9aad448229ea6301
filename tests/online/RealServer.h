// The game's own server for a test, with a PostgreSQL and a Redis of its own on loopback, made
// in a temporary folder by the server's stack script (which runs PostgreSQL as an unprivileged
// user) and removed afterwards. The server can be stopped and started again on the same port,
// as a server that goes away during play and comes back.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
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

    bool ready() const { return ready_ && port_ > 0; }
    // What the stack script and the server said, for a failure message.
    std::string said() const {
        return startOutput_ + slurp(dir_ + "/server.log");
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Starts the server (on the port it had before, once it has had one).
    void start() {
        std::string log = dir_ + "/server.log";
        std::filesystem::remove(log);
        pid_ = fork();
        if (pid_ == 0) {
            std::string listen = "127.0.0.1:" + std::to_string(port_);
            std::string data = dir_ + "/server-data";
            if (!freopen(log.c_str(), "w", stderr)) _exit(127);
            dup2(fileno(stderr), STDOUT_FILENO);
            execl(VOX_SERVER_PATH, VOX_SERVER_PATH, "--listen", listen.c_str(), "--data-dir",
                  data.c_str(), "--threads", "16", (char*)nullptr);
            _exit(127);
        }
        // "listening on http://127.0.0.1:PORT"
        for (int i = 0; i < 300 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::smatch m;
            std::string text = slurp(log);
            static const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+))");
            if (std::regex_search(text, m, listening)) port_ = std::stoi(m[1]);
        }
        if (port_ == 0) return;
        for (int i = 0; i < 300 && !answers(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
};

}  // namespace voxtest
