// Session ids, their stored hashes and the CSRF tokens derived from them.
#include "server/console/Secrets.h"

#include <sodium.h>

#include <algorithm>

namespace voxserver::console {

namespace {

// Makes random session ids and derives two BLAKE2b values from an id: an unkeyed hash to store,
// and a keyed one as CSRF token. Both can be recomputed from the id in the cookie, so the token
// needs no storage of its own. When libsodium cannot initialise, the functions that make these
// strings return an empty one, which callers must treat as failure.
constexpr std::size_t kIdBytes = 32;
constexpr std::size_t kIdChars = 43;  // base64url of 32 bytes, unpadded

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string hex(const unsigned char* bytes, std::size_t n) {
    // sodium_bin2hex also writes a terminating zero, so 32 bytes need 65 characters here, cut to
    // 64 by pop_back.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

}  // namespace

std::string newSessionId() {
    if (!sodiumReady()) return {};
    unsigned char raw[kIdBytes];
    randombytes_buf(raw, sizeof raw);
    std::string out(sodium_base64_ENCODED_LEN(kIdBytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                    '\0');
    sodium_bin2base64(out.data(), out.size(), raw, sizeof raw,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // The encoded length includes the terminating zero, which this drops: 44 becomes 43.
    out.resize(kIdChars);
    // Unlike a plain memset, this wipe is not optimised away.
    sodium_memzero(raw, sizeof raw);
    return out;
}

bool isSessionIdShape(std::string_view id) {
    if (id.size() != kIdChars) return false;
    for (char c : id) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string sessionIdHash(std::string_view id) {
    if (!sodiumReady()) return {};
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(id.data()),
                       id.size(), nullptr, 0);
    return hex(out, sizeof out);
}

std::string csrfTokenFor(std::string_view sessionId) {
    if (!sodiumReady() || sessionId.size() < crypto_generichash_KEYBYTES_MIN) return {};
    static constexpr std::string_view kLabel = "voxarcade console csrf";
    unsigned char out[32];
    // BLAKE2b keys here run from 16 to 64 bytes, so a 43-character id is used whole.
    std::size_t keyBytes = std::min<std::size_t>(sessionId.size(), crypto_generichash_KEYBYTES_MAX);
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(kLabel.data()),
                       kLabel.size(), reinterpret_cast<const unsigned char*>(sessionId.data()),
                       keyBytes);
    return hex(out, sizeof out);
}

// Two empty strings compare equal, so a caller must rule out an empty token first.
bool constantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace voxserver::console
