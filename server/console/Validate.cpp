// Validation of the console's inputs.
#include "server/console/Validate.h"

#include <cstdint>

namespace voxserver::console {

namespace {

// Letters are tested as ASCII ranges and not with isalpha, so the locale has no say. A byte of
// 0x80 or more is in none of the ranges, and a name with an accented or Cyrillic letter fails.
bool isToken(std::string_view s, std::size_t most) {
    if (s.empty() || s.size() > most) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool isOperatorName(std::string_view s) {
    return isToken(s, 32);
}
bool isConfigKey(std::string_view s) {
    return isToken(s, 64);
}

bool isConfigValue(std::string_view s) {
    // The limit counts bytes, not characters. An empty value skips the loop and is accepted.
    if (s.size() > 4096) return false;
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<std::uint8_t>(s[i]);
        std::uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, extra = 3;
        else
            return false;
        // A sequence cut off by the end must fail before its bytes are read: with 7 bytes, i = 5
        // and extra = 2, the loop below would reach s[7].
        if (i + extra >= s.size() && extra > 0) return false;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<std::uint8_t>(s[i + k]);
            if ((n & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3F);
        }
        // The smallest code point each length may carry, indexed by `extra`. The bytes C0 AF
        // decode to 0x2F, which is under 0x80, so this overlong form of '/' is refused.
        static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if ((cp < 0x20 && cp != '\t') || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return false;
        i += 1 + extra;
    }
    return true;
}

}  // namespace voxserver::console
