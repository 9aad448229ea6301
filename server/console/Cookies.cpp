// Cookie header parsing and the session cookie's attributes.
#include "server/console/Cookies.h"

namespace voxserver::console {

namespace {

// Finds one cookie's value in a request header by cutting the header at semicolons, and builds
// Set-Cookie values whose common attributes come from one helper, so that setting and clearing use
// the same Path, which a browser needs to replace the cookie.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string attributes(bool secure) {
    return std::string("; Path=/console; HttpOnly; SameSite=Strict") + (secure ? "; Secure" : "");
}

}  // namespace

std::string cookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        std::size_t semi = header.find(';');
        std::string_view pair = trim(header.substr(0, semi));
        // Steps past this pair before it is examined, so the `continue` below cannot loop on it;
        // without a further semicolon the header becomes empty and the loop ends.
        header = semi == std::string_view::npos ? std::string_view() : header.substr(semi + 1);
        // The first '=' splits the pair, so "a=b=c" gives a the value "b=c".
        std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        if (trim(pair.substr(0, eq)) == name) return std::string(trim(pair.substr(eq + 1)));
    }
    return {};
}

std::string sessionCookie(std::string_view name, std::string_view value, std::chrono::seconds life,
                          bool secure) {
    return std::string(name) + "=" + std::string(value) +
           "; Max-Age=" + std::to_string(life.count()) + attributes(secure);
}

std::string clearedCookie(std::string_view name, bool secure) {
    return std::string(name) + "=; Max-Age=0" + attributes(secure);
}

}  // namespace voxserver::console
