// What the two request fuzz targets share: an HTTP request written as text ("METHOD /path?a=1",
// header lines, a blank line, the body) read into a request of either front. `fixValue` may put
// a live credential into a header value (the seeds carry a placeholder for it).
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace voxfuzz {

// The next line of `in` (without its "\r\n" or "\n"); `in` moves past it.
inline std::string nextLine(std::string_view& in) {
    auto nl = in.find('\n');
    std::string out(in.substr(0, nl));
    in = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return out;
}

template <class Request, class FixValue>
void readRequestText(std::string_view in, Request& req, FixValue&& fixValue) {
    std::string first = nextLine(in);
    auto space = first.find(' ');
    req.method = first.substr(0, space);
    std::string target = space == std::string::npos ? "" : first.substr(space + 1);
    auto q = target.find('?');
    req.path = target.substr(0, q);
    if (q != std::string::npos) {
        std::string_view query = std::string_view(target).substr(q + 1);
        while (!query.empty()) {
            auto amp = query.find('&');
            std::string_view pair = query.substr(0, amp);
            auto eq = pair.find('=');
            req.query.emplace(std::string(pair.substr(0, eq)),
                              eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1)));
            query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        }
    }
    while (!in.empty()) {
        std::string h = nextLine(in);
        if (h.empty()) break;
        auto colon = h.find(':');
        std::string name = h.substr(0, colon), value;
        if (colon != std::string::npos) value = h.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        fixValue(value);
        req.headers.emplace(name, value);
    }
    req.body = std::string(in);
}

}  // namespace voxfuzz
