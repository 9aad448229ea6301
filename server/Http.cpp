// The router.
#include "server/Http.h"

#include "protocol/Json.h"

namespace voxserver {

// Picks a handler for a request by method and path, trying routes in the order they were added. A
// pattern is split once when added; quick and handle then compare it with the request's path
// through the same match, so both settle on the same route. A miss becomes a JSON error from
// errorResponse. Nothing here locks, so add must not run while other threads are routing.
const std::string* HttpRequest::param(const std::string& name) const {
    auto it = query.find(name);
    return it == query.end() ? nullptr : &it->second;
}

const std::string* HttpRequest::header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? nullptr : &it->second;
}

HttpResponse errorResponse(int status, std::string_view code, std::string message) {
    HttpResponse r;
    r.status = status;
    r.body = voxproto::dump(voxproto::ErrorBody{std::string(code), std::move(message)});
    return r;
}

namespace {
// Keeps empty parts: "/v1/x" gives "", "v1", "x", and "/v1/" gives "", "v1", "". The loop runs
// while i equals the size to yield that last part, so a trailing slash makes a different path.
std::vector<std::string> split(std::string_view path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        parts.emplace_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}
}  // namespace

void Router::add(std::string method, std::string pattern, Handler h, bool quick) {
    Route r{std::move(method), pattern, split(pattern), std::move(h), quick};
    routes_.push_back(std::move(r));
}

bool Router::quick(const HttpRequest& req) const {
    PathParams params;
    for (const Route& r : routes_)
        if ((r.method == req.method || (req.method == "HEAD" && r.method == "GET")) &&
            match(r, req.path, params))
            return r.quick;
    return true;  // an error answered at once
}

// On false, params may hold leftovers of this or an earlier try, so read it only after true.
bool Router::match(const Route& r, std::string_view path, PathParams& params) {
    std::vector<std::string> parts = split(path);
    if (parts.size() != r.parts.size()) return false;
    params.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = r.parts[i];
        // "{board}" captures under the key "board"; a bare "{}" is too short and is compared
        // literally.
        if (p.size() > 2 && p.front() == '{' && p.back() == '}') {
            if (parts[i].empty()) return false;
            params[p.substr(1, p.size() - 2)] = parts[i];
        } else if (p != parts[i]) {
            return false;
        }
    }
    return true;
}

HttpResponse Router::handle(const HttpRequest& req, std::string& route) const {
    route = "unmatched";
    std::string allow;
    PathParams params;
    for (const Route& r : routes_) {
        // A fit with the wrong method only adds to allow, and the search goes on, since a later
        // route may take the method.
        if (!match(r, req.path, params)) continue;
        if (r.method == req.method || (req.method == "HEAD" && r.method == "GET")) {
            route = r.pattern;
            HttpResponse res = r.handler(req, params);
            if (req.method == "HEAD") res.body.clear();
            return res;
        }
        if (allow.find(r.method) == std::string::npos)
            allow += (allow.empty() ? "" : ", ") + r.method;
    }
    if (!allow.empty()) {
        HttpResponse res =
            errorResponse(405, voxproto::errc::kMethodNotAllowed, "this path takes " + allow);
        res.headers.emplace_back("Allow", allow);
        return res;
    }
    return errorResponse(404, voxproto::errc::kNotFound, "no such path");
}

std::vector<std::string> Router::patterns() const {
    std::vector<std::string> out;
    for (const Route& r : routes_) out.push_back(r.method + " " + r.pattern);
    return out;
}

}  // namespace voxserver
