// The HTTP/1.1 front over Boost.Beast: keep-alive, an event loop on a few threads and a pool of
// worker threads for the requests that wait for a commit, a cap on the connections held (one
// more gets a quick 503 and is closed), a deadline for each request's headers and body (a client
// that trickles bytes is cut off), and JSON for every error the front answers itself (413 for a
// body over the cap, 431 for headers over theirs, 400 for a request it cannot read).
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "server/Http.h"
#include "server/Metrics.h"

namespace voxserver {

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 8787;
    int threads = 16;  // the worker pool; the event loop runs on four threads per core
    int maxConnections = 64;
    int requestSeconds = 10;   // from a request's first byte (or the last answer) to its last
    int keepAliveSeconds = 5;  // an idle kept-alive connection is closed after this
    std::size_t maxBodyBytes = 64 * 1024;
};

class HttpServer {
  public:
    HttpServer(HttpOptions options, const Router& router, Metrics& metrics);
    ~HttpServer();
    // Binds the address; false (with `error`) when it is taken or not valid.
    bool bind(std::string& error);
    int port() const;
    // Serves until `stop` is called (from a signal watcher).
    void run();
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace voxserver
