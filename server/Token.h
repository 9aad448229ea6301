// Signed, expiring player tokens: "v1.<player>.<expiry>.<signature>", the signature an HMAC-SHA256
// of the rest under the server's key. The key is 32 random bytes kept in a file of the data folder
// (made on first start, readable by its owner only); every copy of the server reads the same file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voxserver {

class TokenSigner {
  public:
    explicit TokenSigner(std::string key);
    std::string issue(std::int64_t playerId, std::int64_t expiresAt) const;
    // The player of a well-signed token that has not expired at `now`; nothing otherwise.
    std::optional<std::int64_t> verify(std::string_view token, std::int64_t now) const;

  private:
    // HMAC's inner and outer hash states after the padded key: every token then costs two small
    // hashes, not a key schedule and an allocation (it is checked on every request).
    struct Sha256State {
        unsigned char bytes[128];
    };
    Sha256State inner_, outer_;
    std::string sign(std::string_view payload) const;
};

// Reads the key file, or makes it (with mode 0600) when it does not exist yet.
std::optional<std::string> loadOrCreateKey(const std::string& path, std::string& error,
                                           int attempt = 0);

// SHA-256 of a text, raw bytes.
std::string sha256(std::string_view text);

std::string toHex(std::string_view bytes);

}  // namespace voxserver
