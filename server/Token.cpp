// Token signing with OpenSSL's HMAC, and the key file.
#include "server/Token.h"

// The plain SHA-256 context gives HMAC with its key's padding hashed once, at start. OpenSSL 3
// marks these calls deprecated in favour of its EVP interface, which costs an allocation and a
// lookup per token.
#define OPENSSL_SUPPRESS_DEPRECATED

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace voxserver {

// Signs and checks player tokens, and obtains the key they are signed with. The constructor turns
// the key into two saved hash states, which `sign` copies for each token. Both `issue` and
// `verify` go through `sign`, so a change to the signed text must keep the two in step.
// `loadOrCreateKey` stands apart from the class and yields the key as text, the same text whether
// it was read or just made.
std::string toHex(std::string_view bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) out += d[c >> 4], out += d[c & 15];
    return out;
}

std::string sha256(std::string_view text) {
    unsigned char md[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), md);
    return std::string(reinterpret_cast<char*>(md), sizeof md);
}

static_assert(sizeof(SHA256_CTX) <= 128, "the saved hash state must hold a SHA256_CTX");

TokenSigner::TokenSigner(std::string key) {
    unsigned char block[SHA256_CBLOCK] = {};
    // HMAC wants the key as one 64-byte block: a longer key is replaced by its 32-byte digest, a
    // shorter one is copied, and the zeros set above fill the rest. The 64 hex characters
    // `loadOrCreateKey` makes fill the block exactly; they are used as text, not decoded.
    if (key.size() > SHA256_CBLOCK)
        SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), block);
    else
        std::memcpy(block, key.data(), key.size());
    unsigned char ipad[SHA256_CBLOCK], opad[SHA256_CBLOCK];
    for (int i = 0; i < SHA256_CBLOCK; ++i) ipad[i] = block[i] ^ 0x36, opad[i] = block[i] ^ 0x5c;
    SHA256_CTX c;
    SHA256_Init(&c);
    SHA256_Update(&c, ipad, sizeof ipad);
    std::memcpy(inner_.bytes, &c, sizeof c);
    SHA256_Init(&c);
    SHA256_Update(&c, opad, sizeof opad);
    std::memcpy(outer_.bytes, &c, sizeof c);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(&c, sizeof c);
}

std::string TokenSigner::sign(std::string_view payload) const {
    SHA256_CTX c;
    unsigned char md[SHA256_DIGEST_LENGTH];
    // Working on a copy leaves the saved state just after the key block, ready for the next token.
    std::memcpy(&c, inner_.bytes, sizeof c);
    SHA256_Update(&c, payload.data(), payload.size());
    SHA256_Final(md, &c);
    std::memcpy(&c, outer_.bytes, sizeof c);
    SHA256_Update(&c, md, sizeof md);
    SHA256_Final(md, &c);
    return toHex(std::string_view(reinterpret_cast<char*>(md), sizeof md));
}

std::string TokenSigner::issue(std::int64_t playerId, std::int64_t expiresAt) const {
    std::string payload = "v1." + std::to_string(playerId) + "." + std::to_string(expiresAt);
    return payload + "." + sign(payload);
}

namespace {
bool parseInt(std::string_view s, std::int64_t& v) {
    // The largest int64 has 19 digits; a 19-digit number beyond it still fails, by the range error
    // of from_chars.
    if (s.empty() || s.size() > 19 || s[0] == '-' || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::optional<std::int64_t> TokenSigner::verify(std::string_view token, std::int64_t now) const {
    if (token.size() > 200 || token.substr(0, 3) != "v1.") return std::nullopt;
    auto lastDot = token.rfind('.');
    auto midDot = token.find('.', 3);
    // In "v1.7.100.ab" the dots at 4 and 8 give player "7", expiry "100" and payload "v1.7.100".
    // In "v1.7.ab" both searches stop at 4, so it is refused.
    if (lastDot == std::string_view::npos || midDot == std::string_view::npos || midDot >= lastDot)
        return std::nullopt;
    std::string_view payload = token.substr(0, lastDot);
    std::string_view mac = token.substr(lastDot + 1);
    std::string expect = sign(payload);
    // The sizes are compared first because CRYPTO_memcmp reads `mac.size()` bytes from both sides.
    if (mac.size() != expect.size() || CRYPTO_memcmp(mac.data(), expect.data(), mac.size()) != 0)
        return std::nullopt;
    std::int64_t player = 0, expiry = 0;
    if (!parseInt(token.substr(3, midDot - 3), player) ||
        !parseInt(token.substr(midDot + 1, lastDot - midDot - 1), expiry))
        return std::nullopt;
    // The expiry second itself is too late: expiry 100 passes at 99 and is refused at 100.
    if (expiry <= now || player <= 0) return std::nullopt;
    return player;
}

std::optional<std::string> loadOrCreateKey(const std::string& path, std::string& error,
                                           int attempt) {
    // Reached when the file exists but cannot be opened for reading: each round then ends in
    // EEXIST below and tries again.
    if (attempt > 20) {
        error = path + ": cannot read the key";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream s;
        s << in.rdbuf();
        std::string hex = s.str();
        while (!hex.empty() && (hex.back() == '\n' || hex.back() == ' ')) hex.pop_back();
        // Waits of 50 ms at attempts 0 to 19 add up to about a second; a file still empty at
        // attempt 20 is reported as too short.
        if (hex.empty() && attempt < 20) {
            // Another copy starting at the same moment has made the file and not yet written it.
            usleep(50000);
            return loadOrCreateKey(path, error, attempt + 1);
        }
        if (hex.size() < 64) {
            error = path + ": the key is too short (want 64 hex digits)";
            return std::nullopt;
        }
        return hex;
    }
    unsigned char raw[32];
    if (RAND_bytes(raw, sizeof raw) != 1) {
        error = "no random bytes for a new key";
        return std::nullopt;
    }
    std::string hex = toHex(std::string_view(reinterpret_cast<char*>(raw), sizeof raw));
    // O_EXCL: when two copies start at once, one writes the key and the other reads it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        // The file appeared after our read failed, so its key is taken and our random one dropped.
        if (errno == EEXIST) return loadOrCreateKey(path, error, attempt + 1);
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string line = hex + "\n";
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (!ok) {
        error = path + ": could not write the key";
        return std::nullopt;
    }
    // Returned without the newline, as a later read strips it; a different text would give
    // different signatures.
    return hex;
}

}  // namespace voxserver
