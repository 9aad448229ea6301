// HTTP requests that never hold up a frame: they run on a worker thread of their own (libcurl's
// multi interface, many transfers at once on one thread), and every answer is handed back on the
// main thread, at the next deliver(), as the other services answer. A server that never answers
// costs the frame nothing: the transfer times out on the worker and is answered as "no answer".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Error.h"

namespace vox {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    double timeoutSeconds = 10;  // the whole transfer, connection included
};

struct HttpResponse {
    // The HTTP status; 0 when no answer came (no connection, timeout, a refused address).
    int status = 0;
    std::string body;
    std::string etag;         // the ETag header, if any
    double retryAfter = -1;   // the Retry-After header in seconds, if any
    std::string error;        // why there was no answer (or the answer was cut off)

    bool answered() const { return status > 0; }
    bool ok() const { return status >= 200 && status < 300; }
};

class HttpClient {
  public:
    using Done = std::function<void(const HttpResponse&)>;
    // Answers bigger than this are cut off and reported as no answer: a broken or hostile server
    // cannot fill the device's memory.
    static constexpr size_t kMaxAnswerBytes = 1 << 20;

    HttpClient();
    // Stops the worker; answers not yet delivered are dropped.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Hands the request to the worker; `done` runs at a later deliver() on the calling thread.
    void send(HttpRequest request, Done done);
    // Runs the callbacks of every finished transfer, in the order they finished. Callbacks may
    // send further requests.
    void deliver();
    // Requests sent whose callbacks have not run yet.
    size_t pending() const;

  private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
    size_t pending_ = 0;
};

// Whether `url` is an address the client can be pointed at: http:// or https://, a host, an
// optional port and path, no blanks or control characters; else what it should be ("an address
// with a host name").
Status checkServerUrl(const std::string& url);

}  // namespace vox
