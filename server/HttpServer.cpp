// The HTTP front over Boost.Beast: one event loop run by one thread per core the process may run
// on (two at least), so a connection holds no thread while it waits for its next request. A
// route that answers from memory (the router knows which) is answered on the thread that read
// it; every other one may wait for PostgreSQL or Redis, so it runs on a pool of threads (one for
// reads, one for changes, which wait longer: for their commit) and its answer goes back to the
// event loop, which serves the other connections meanwhile.
#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <sched.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "protocol/Api.h"
#include "server/HttpServer.h"

namespace voxserver {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxHeaders = 100;
constexpr std::size_t kMaxHeaderBytes = 32 * 1024;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX decoded (a malformed escape stays as it is); in a query, '+' is a space.
std::string decode(std::string_view s, bool query) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        int hi, lo;
        if (s[i] == '%' && i + 2 < s.size() && (hi = hexValue(s[i + 1])) >= 0 &&
            (lo = hexValue(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (query && s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string errorJson(std::string_view code, std::string_view message) {
    return "{\"error\":{\"code\":\"" + std::string(code) + "\",\"message\":\"" +
           std::string(message) + "\"}}";
}

// The whole answer in one buffer, so it leaves in one write.
std::string serialise(const HttpResponse& r, bool close, bool head, int keepAliveSeconds) {
    std::string out;
    out.reserve(160 + r.body.size());
    out += "HTTP/1.1 ";
    out += std::to_string(r.status);
    out += ' ';
    auto reason = http::obsolete_reason(static_cast<http::status>(r.status));
    out.append(reason.data(), reason.size());
    out += "\r\n";
    for (const auto& [k, v] : r.headers) {
        out += k;
        out += ": ";
        out += v;
        out += "\r\n";
    }
    if (r.status != 304) {
        out += "Content-Type: ";
        out += r.contentType;
        out += "\r\nContent-Length: ";
        out += std::to_string(head ? 0 : r.body.size());
        out += "\r\n";
    }
    if (close)
        out += "Connection: close\r\n";
    else
        out += "Keep-Alive: timeout=" + std::to_string(keepAliveSeconds) + "\r\n";
    out += "\r\n";
    if (r.status != 304 && !head) out += r.body;
    return out;
}

// What the connections share.
struct Front {
    HttpOptions options;
    const Router& router;
    Metrics& metrics;
    int ioThreads;
    net::io_context ioc;
    // Reads that wait for the index or the database: a few per core, enough to cover their
    // waits, few enough that each runs soon once its answer is back.
    net::thread_pool readers;
    // Changes, which wait for their commit: as many as the options say.
    net::thread_pool workers;
    tcp::acceptor acceptor{ioc};
    std::atomic<int> connections{0};
    int port = 0;
    Front(HttpOptions o, const Router& r, Metrics& m)
        : options(std::move(o)),
          router(r),
          metrics(m),
          ioThreads(std::max(2, coresToRunOn())),
          ioc(ioThreads),
          readers(static_cast<std::size_t>(8 * coresToRunOn())),
          workers(static_cast<std::size_t>(std::max(1, options.threads))) {}
    ~Front() {
        readers.stop();
        workers.stop();
        readers.join();
        workers.join();
    }
    static int coresToRunOn() {
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
        return std::max(1, CPU_COUNT(&set));
    }
    void accept();
};

// One connection: read a request, answer it, again while it is kept alive.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket&& socket, Front& im, bool refuse)
        : stream_(std::move(socket)), im_(im), refuse_(refuse) {}
    ~Session() {
        if (!refuse_) --im_.connections;
    }

    void start() {
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
            if (self->refuse_) {
                // Over the cap: answered at once, without reading the request.
                ++self->im_.metrics.rejectedConnections;
                HttpResponse busy;
                busy.status = 503;
                busy.body = errorJson(voxproto::errc::kUnavailable, "too many connections, retry");
                busy.headers.emplace_back("Retry-After", "1");
                self->send(std::move(busy), true, false);
            } else {
                self->readHeader();
            }
        });
    }

  private:
    beast::tcp_stream stream_;
    // Room for a whole request (headers and body at their caps) and a read beyond it.
    beast::flat_buffer buffer_{256 * 1024};
    std::optional<http::request_parser<http::string_body>> parser_;
    Front& im_;
    bool refuse_;
    bool close_ = false;
    std::string out_;
    Clock::time_point deadline_;

    void readHeader() {
        parser_.emplace();
        parser_->header_limit(kMaxHeaderBytes + 8 * 1024);  // the request line and some slack
        parser_->body_limit(im_.options.maxBodyBytes);
        // An idle kept-alive connection closes after the keep-alive time; a request's header and
        // body must both have arrived within the request time of the last answer.
        auto now = Clock::now();
        deadline_ = now + std::chrono::seconds(im_.options.requestSeconds);
        stream_.expires_at(std::min(
            deadline_, now + std::chrono::seconds(im_.options.keepAliveSeconds)));
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
    }

    void onHeader(beast::error_code ec) {
        if (ec == http::error::header_limit) return refuse(431, "the headers are too large");
        // A declared body over the cap is refused before a byte of it is read.
        if (ec == http::error::body_limit)
            return refuse(413, "the body is over 64 KiB", voxproto::errc::kPayloadTooLarge);
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == net::error::operation_aborted || ec == net::error::connection_reset ||
            ec == net::error::eof)
            return shut();
        if (ec) return refuse(400, "the request could not be read");
        const auto& req = parser_->get();
        std::size_t count = 0, bytes = 0;
        for (const auto& field : req) {
            ++count;
            bytes += field.name_string().size() + field.value().size() + 4;
        }
        if (count > kMaxHeaders || bytes > kMaxHeaderBytes)
            return refuse(431, "the headers are too large");
        if (parser_->is_done()) return onRequest();
        stream_.expires_at(deadline_);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onBody(ec); });
    }

    void onBody(beast::error_code ec) {
        if (ec == http::error::body_limit)
            return refuse(413, "the body is over 64 KiB", voxproto::errc::kPayloadTooLarge);
        if (ec == beast::error::timeout || ec == http::error::end_of_stream ||
            ec == net::error::eof || ec == net::error::connection_reset ||
            ec == net::error::operation_aborted)
            return shut();
        if (ec) return refuse(400, "the request could not be read");
        onRequest();
    }

    // The request as the router sees it; `known_` is false for a method this server does not
    // speak at all.
    HttpRequest req_;
    bool known_ = false;

    void onRequest() {
        auto& in = parser_->get();
        switch (in.method()) {
            case http::verb::get:
            case http::verb::head:
            case http::verb::post:
            case http::verb::put:
            case http::verb::patch:
            case http::verb::delete_:
            case http::verb::options:
                known_ = true;
                break;
            default:
                known_ = false;
        }
        if (!in.keep_alive()) close_ = true;
        if (!known_) return answer();
        req_ = HttpRequest{};
        req_.method = std::string(in.method_string());
        std::string_view target(in.target().data(), in.target().size());
        auto q = target.find('?');
        req_.path = decode(target.substr(0, q), false);
        if (q != std::string_view::npos) {
            std::string_view query = target.substr(q + 1);
            while (!query.empty()) {
                auto amp = query.find('&');
                std::string_view pair = query.substr(0, amp);
                auto eq = pair.find('=');
                if (!pair.empty())
                    req_.query.emplace(decode(pair.substr(0, eq), true),
                                       eq == std::string_view::npos
                                           ? ""
                                           : decode(pair.substr(eq + 1), true));
                query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
            }
        }
        for (const auto& field : in) {
            auto name = field.name_string();
            req_.headers.emplace(lower(std::string_view(name.data(), name.size())),
                                 std::string(field.value()));
        }
        req_.body = std::move(in.body());
        // Answers from memory on this thread; anything that may wait for storage on a worker, so
        // the event loop goes on serving the other connections meanwhile.
        if (im_.router.quick(req_)) return answer();
        bool read = in.method() == http::verb::get || in.method() == http::verb::head;
        net::post(read ? im_.readers : im_.workers,
                  [self = shared_from_this()] { self->answer(); });
    }

    // Handles the request and sends its answer (from the event loop, whichever thread this is).
    void answer() {
        auto started = Clock::now();
        std::string route = "unmatched";
        HttpResponse res;
        bool head = known_ && req_.method == "HEAD";
        if (known_) {
            try {
                res = im_.router.handle(req_, route);
            } catch (...) {
                res = HttpResponse{};
                res.status = 500;
                res.body = errorJson(voxproto::errc::kInternal, "internal error");
            }
        } else {
            res.status = 400;
            res.body = errorJson(voxproto::errc::kBadRequest, "the request could not be read");
            close_ = true;
        }
        double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        im_.metrics.observe(route, res.status, seconds);
        net::dispatch(stream_.get_executor(),
                      [self = shared_from_this(), res = std::move(res), head]() mutable {
                          self->send(std::move(res), self->close_, head);
                      });
    }

    void refuse(int status, const char* message, std::string_view code = voxproto::errc::kBadRequest) {
        HttpResponse r;
        r.status = status;
        r.body = errorJson(code, message);
        im_.metrics.observe("unmatched", status, 0);
        send(std::move(r), true, false);
    }

    void send(HttpResponse res, bool close, bool head) {
        close_ = close;
        out_ = serialise(res, close, head, im_.options.keepAliveSeconds);
        stream_.expires_after(std::chrono::seconds(im_.options.requestSeconds));
        net::async_write(stream_, net::buffer(out_),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec || self->close_) return self->shut();
                             self->readHeader();
                         });
    }

    void shut() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.socket().close(ignored);
    }
};

void Front::accept() {
    acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        if (!acceptor.is_open()) return;
        if (!ec) {
            socket.set_option(tcp::no_delay(true), ec);
            bool refuse = connections.load() >= options.maxConnections;
            if (!refuse) ++connections;
            std::make_shared<Session>(std::move(socket), *this, refuse)->start();
        }
        accept();
    });
}

}  // namespace

struct HttpServer::Impl : Front {
    using Front::Front;
};

HttpServer::HttpServer(HttpOptions options, const Router& router, Metrics& metrics)
    : impl_(std::make_unique<Impl>(std::move(options), router, metrics)) {}

HttpServer::~HttpServer() = default;

bool HttpServer::bind(std::string& error) {
    Impl& im = *impl_;
    beast::error_code ec;
    auto address = net::ip::make_address(im.options.host, ec);
    if (!ec) {
        tcp::endpoint endpoint(address, static_cast<unsigned short>(im.options.port));
        im.acceptor.open(endpoint.protocol(), ec);
        // SO_REUSEADDR alone: a restart may bind over its own closing connections, but never
        // onto a port another process already listens on.
        if (!ec) im.acceptor.set_option(net::socket_base::reuse_address(true), ec);
        if (!ec) im.acceptor.bind(endpoint, ec);
        if (!ec) im.acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        error = "cannot listen on " + im.options.host + ":" + std::to_string(im.options.port);
        beast::error_code ignored;
        im.acceptor.close(ignored);
        return false;
    }
    im.port = im.acceptor.local_endpoint().port();
    return true;
}

int HttpServer::port() const {
    return impl_->port;
}

void HttpServer::run() {
    Impl& im = *impl_;
    im.accept();
    std::vector<std::thread> threads;
    for (int i = 1; i < im.ioThreads; ++i)
        threads.emplace_back([&im] { im.ioc.run(); });
    im.ioc.run();
    for (auto& t : threads) t.join();
}

void HttpServer::stop() {
    net::post(impl_->ioc, [this] {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        impl_->ioc.stop();
    });
}

}  // namespace voxserver
