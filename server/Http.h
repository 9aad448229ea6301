// Requests and answers as the API sees them, apart from any HTTP library, and the router that
// finds a route's handler by method and path pattern ("/v1/leaderboards/{board}/records"). The
// HTTP adapter, the tests and the fuzz target all come in through `Router::handle`.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voxserver {

struct HttpRequest {
    std::string method;
    std::string path;  // decoded, without the query
    std::multimap<std::string, std::string> query;
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::string body;

    // The first value of a query parameter or header, or nothing.
    const std::string* param(const std::string& name) const;
    const std::string* header(const std::string& lowerName) const;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

// The path's named segments, from the pattern that matched.
using PathParams = std::map<std::string, std::string>;
using Handler = std::function<HttpResponse(const HttpRequest&, const PathParams&)>;

class Router {
  public:
    // `quick`: the handler answers from memory as a rule (it may wait for storage now and then),
    // so the HTTP front may run it on its event loop instead of handing it to a worker.
    void add(std::string method, std::string pattern, Handler h, bool quick = false);
    // Whether the route a request would take is a quick one.
    bool quick(const HttpRequest& req) const;
    // The matching route's answer; 404 when no pattern fits the path, 405 (with Allow) when one
    // fits for another method. `route` gets the matched pattern ("unmatched" otherwise), which
    // labels the metrics.
    HttpResponse handle(const HttpRequest& req, std::string& route) const;
    // The routes, for the metrics' labels.
    std::vector<std::string> patterns() const;

  private:
    struct Route {
        std::string method;
        std::string pattern;
        std::vector<std::string> parts;
        Handler handler;
        bool quick = false;
    };
    std::vector<Route> routes_;
    static bool match(const Route& r, std::string_view path, PathParams& params);
};

// The JSON error body with its status.
HttpResponse errorResponse(int status, std::string_view code, std::string message);

}  // namespace voxserver
