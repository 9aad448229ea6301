// The HTTP front.
#include "server/HttpServer.h"

#include <sys/socket.h>

// The library serves each connection in one private virtual function. We wrap it (to refuse a
// connection over the cap, and to put each request under a deadline, which needs the socket), and
// the wrapper has to call the library's own: so that one function is reachable from our subclass.
// Only access changes, not layout: the library's compiled code and ours agree on the class.
// Everything the library's header includes comes first, so the change reaches its header alone.
#include <arpa/inet.h>
#include <brotli/decode.h>
#include <brotli/encode.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <resolv.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#define private protected
#include <httplib.h>
#undef private

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "protocol/Api.h"

namespace voxserver {

namespace {

using Clock = std::chrono::steady_clock;

// Cuts off connections whose current request takes longer than its deadline: the library's own
// read timeout counts from the last byte, so a byte a second would keep a worker for ever.
class Watchdog {
  public:
    explicit Watchdog(int seconds) : limit_(std::chrono::seconds(seconds)) {
        thread_ = std::thread([this] { loop(); });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void arm(int sock) {
        std::lock_guard lock(m_);
        deadlines_[sock] = {Clock::now() + limit_, std::this_thread::get_id()};
    }
    // Stopping: every connection gets at most `grace` more, so kept-alive idle ones do not hold
    // the stop for their whole idle time.
    void closeAllWithin(std::chrono::milliseconds grace) {
        std::lock_guard lock(m_);
        limit_ = std::chrono::duration_cast<std::chrono::seconds>(grace);
        for (auto& [sock, d] : deadlines_) d.first = std::min(d.first, Clock::now() + grace);
    }
    // Only the worker that armed a socket number disarms it: the number may already belong to a
    // new connection of another worker.
    void disarm(int sock) {
        std::lock_guard lock(m_);
        auto it = deadlines_.find(sock);
        if (it != deadlines_.end() && it->second.second == std::this_thread::get_id())
            deadlines_.erase(it);
    }

  private:
    std::chrono::seconds limit_;
    std::mutex m_;
    std::condition_variable cv_;
    std::map<int, std::pair<Clock::time_point, std::thread::id>> deadlines_;
    bool stop_ = false;
    std::thread thread_;
    void loop() {
        std::unique_lock lock(m_);
        while (!stop_) {
            cv_.wait_for(lock, std::chrono::milliseconds(200));
            auto now = Clock::now();
            for (auto it = deadlines_.begin(); it != deadlines_.end();) {
                if (it->second.first <= now) {
                    ::shutdown(it->first, SHUT_RDWR);  // the worker's read ends; it closes
                    it = deadlines_.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
};

constexpr std::size_t kMaxHeaders = 100;
constexpr std::size_t kMaxHeaderBytes = 32 * 1024;

thread_local bool tRefuse = false;  // the connection being handed over is one too many
thread_local int tSocket = -1;      // the connection this worker serves

// The worker pool, with a cap on the connections it holds (queued or being served).
class BoundedPool : public httplib::TaskQueue {
  public:
    BoundedPool(int threads, int cap, Metrics& metrics) : cap_(cap), metrics_(metrics) {
        for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
    }
    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard lock(m_);
            if (held_ < cap_ && !stop_) {
                ++held_;
                jobs_.push_back(std::move(fn));
                cv_.notify_one();
                return;
            }
        }
        // Over the cap: answered 503 at once on this thread, without reading the request.
        ++metrics_.rejectedConnections;
        tRefuse = true;
        fn();
        tRefuse = false;
    }
    void shutdown() override {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        for (auto& t : workers_) t.join();
    }

  private:
    int cap_;
    int held_ = 0;
    Metrics& metrics_;
    bool stop_ = false;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    void work() {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_);
                cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
            std::lock_guard lock(m_);
            --held_;
        }
    }
};

class Front : public httplib::Server {
  public:
    Front(Watchdog& watchdog) : watchdog_(watchdog) {}

  private:
    Watchdog& watchdog_;
    bool process_and_close_socket(socket_t sock) override {
        if (tRefuse) {
            static const std::string kBusy = [] {
                std::string body =
                    "{\"error\":{\"code\":\"unavailable\",\"message\":\"too many "
                    "connections, retry\"}}";
                return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                       "Retry-After: 1\r\nConnection: close\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body;
            }();
            (void)!::send(sock, kBusy.data(), kBusy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
            return true;
        }
        tSocket = sock;
        watchdog_.arm(sock);
        bool r = httplib::Server::process_and_close_socket(sock);
        watchdog_.disarm(sock);
        tSocket = -1;
        return r;
    }
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* reason(int status) {
    switch (status) {
        case 400:
            return "the request could not be read";
        case 404:
            return "no such path";
        case 405:
            return "method not allowed";
        case 413:
            return "the body is over 64 KiB";
        case 414:
            return "the path is too long";
        case 431:
            return "the headers are too large";
        default:
            return "the request failed";
    }
}

std::string_view codeOf(int status) {
    namespace e = voxproto::errc;
    switch (status) {
        case 404:
            return e::kNotFound;
        case 405:
            return e::kMethodNotAllowed;
        case 413:
            return e::kPayloadTooLarge;
        case 503:
            return e::kUnavailable;
        default:
            return status >= 500 ? e::kInternal : e::kBadRequest;
    }
}

}  // namespace

struct HttpServer::Impl {
    HttpOptions options;
    const Router& router;
    Metrics& metrics;
    Watchdog watchdog;
    Front server;
    int port = 0;
    Impl(HttpOptions o, const Router& r, Metrics& m)
        : options(std::move(o)),
          router(r),
          metrics(m),
          watchdog(options.requestSeconds),
          server(watchdog) {}
};

HttpServer::HttpServer(HttpOptions options, const Router& router, Metrics& metrics)
    : impl_(std::make_unique<Impl>(std::move(options), router, metrics)) {
    Impl& im = *impl_;
    httplib::Server& s = im.server;
    int threads = im.options.threads, cap = im.options.maxConnections;
    Metrics* metricsPtr = &metrics;
    s.new_task_queue = [threads, cap, metricsPtr] {
        return new BoundedPool(threads, cap, *metricsPtr);
    };
    s.set_tcp_nodelay(true);  // answers are small: never wait for the peer's delayed ack
    // SO_REUSEADDR alone (the library's default on Linux is SO_REUSEPORT): a restart may bind
    // over its own closing connections, but never onto a port another process of the same user
    // already listens on, which would silently share that port's connections between the two.
    s.set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    s.set_keep_alive_max_count(100000);
    s.set_keep_alive_timeout(im.options.keepAliveSeconds);
    s.set_read_timeout(im.options.requestSeconds, 0);
    s.set_write_timeout(im.options.requestSeconds, 0);
    s.set_payload_max_length(im.options.maxBodyBytes);

    auto handle = [this](const httplib::Request& in, httplib::Response& out) {
        auto started = std::chrono::steady_clock::now();

        HttpRequest req;
        req.method = in.method;
        req.path = in.path;
        for (const auto& [k, v] : in.params) req.query.emplace(k, v);
        for (const auto& [k, v] : in.headers) req.headers.emplace(lower(k), v);
        req.body = in.body;
        std::string route;
        HttpResponse res = impl_->router.handle(req, route);
        out.status = res.status;
        for (const auto& [k, v] : res.headers) out.set_header(k, v);
        if (res.status != 304) out.set_content(res.body, res.contentType);
        // The next request on this connection gets its own deadline.
        if (tSocket >= 0) impl_->watchdog.arm(tSocket);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        impl_->metrics.observe(route, res.status, seconds);
    };
    for (const char* pattern : {".*"}) {
        s.Get(pattern, handle);
        s.Post(pattern, handle);
        s.Put(pattern, handle);
        s.Patch(pattern, handle);
        s.Delete(pattern, handle);
        s.Options(pattern, handle);
    }
    // Before the body is read: headers beyond any client of ours, and a declared body over the cap
    // (the library would read and discard a body over the cap first, however long it claims).
    std::size_t maxBody = im.options.maxBodyBytes;
    s.set_pre_routing_handler([this, maxBody](const httplib::Request& in, httplib::Response& out) {
        std::size_t headerBytes = 0;
        for (const auto& [k, v] : in.headers) headerBytes += k.size() + v.size() + 4;
        int refuse = 0;
        const char* why = "";
        if (in.headers.size() > kMaxHeaders || headerBytes > kMaxHeaderBytes)
            refuse = 431,
            why = R"({"error":{"code":"bad_request","message":"the headers are too large"}})";
        else if (in.get_header_value<uint64_t>("Content-Length") > maxBody)
            refuse = 413,
            why = R"({"error":{"code":"payload_too_large","message":"the body is over 64 KiB"}})";
        if (!refuse) return httplib::Server::HandlerResponse::Unhandled;
        out.status = refuse;
        out.set_header("Connection", "close");
        out.set_content(why, "application/json");
        impl_->metrics.observe("unmatched", refuse, 0);
        return httplib::Server::HandlerResponse::Handled;
    });
    // What the library answers itself (bad requests, bodies over the cap) gets a JSON body too.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        res.set_content("{\"error\":{\"code\":\"" + std::string(codeOf(res.status)) +
                            "\",\"message\":\"" + reason(res.status) + "\"}}",
                        "application/json");
    });
    s.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content(R"({"error":{"code":"internal","message":"internal error"}})",
                            "application/json");
        });
}

HttpServer::~HttpServer() = default;

bool HttpServer::bind(std::string& error) {
    if (impl_->options.port == 0) {
        impl_->port = impl_->server.bind_to_any_port(impl_->options.host);
        if (impl_->port > 0) return true;
    } else if (impl_->server.bind_to_port(impl_->options.host, impl_->options.port)) {
        impl_->port = impl_->options.port;
        return true;
    }
    error = "cannot listen on " + impl_->options.host + ":" + std::to_string(impl_->options.port);
    return false;
}

int HttpServer::port() const {
    return impl_->port;
}

void HttpServer::run() {
    impl_->server.listen_after_bind();
}

void HttpServer::stop() {
    impl_->server.stop();
}

}  // namespace voxserver
