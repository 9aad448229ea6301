// Reading the session cookie from a Cookie header and writing the Set-Cookie of a session.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace voxserver::console {

// The value of cookie `name` in a Cookie header ("a=1; b=2"), or empty.
std::string cookieValue(std::string_view header, std::string_view name);

// HttpOnly, SameSite=Strict, Path=/console, Max-Age of the session; Secure unless told otherwise.
std::string sessionCookie(std::string_view name, std::string_view value, std::chrono::seconds life,
                          bool secure);
// The same cookie, emptied and expired.
std::string clearedCookie(std::string_view name, bool secure);

}  // namespace voxserver::console
