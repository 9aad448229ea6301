// The console's view of an HTTP exchange, independent of the server's HTTP library: the route
// layer copies a request in and the answer out. Header names are lower case.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace voxserver::console {

struct ConsoleRequest {
    std::string method;
    std::string path;  // without the query
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> headers;
    std::string body;

    const std::string& header(const std::string& lowerName) const;
};

struct ConsoleResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace voxserver::console
