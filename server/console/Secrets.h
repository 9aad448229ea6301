// The console's session secrets. A session id is 32 random bytes, given to the browser once in
// an HttpOnly cookie and stored only as its BLAKE2b hash, so a copy of the database opens no
// session. The CSRF token is derived from the session id with a keyed hash: only a page that was
// told it (by the session call) can send it, and a cross-site form cannot read it.
#pragma once

#include <string>
#include <string_view>

namespace voxserver::console {

// A new session id: 32 bytes from the system's random source, base64url without padding
// (43 characters). Empty if the random source failed.
std::string newSessionId();

// True when `id` has the shape newSessionId gives (checked before any database look-up).
bool isSessionIdShape(std::string_view id);

// What the database stores for a session id: hex of its 32-byte BLAKE2b hash.
std::string sessionIdHash(std::string_view id);

// The CSRF token of a session, hex of a keyed BLAKE2b of a fixed label under the session id.
std::string csrfTokenFor(std::string_view sessionId);

// Comparison whose time does not depend on where the two strings first differ.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace voxserver::console
