// Paths and the validation rules both sides share.
#include "protocol/Api.h"

namespace voxproto {

// Builds the request paths and checks the texts that go into requests. The path builders only join
// strings, without escaping, so an id has to pass isValidId before it gets there. The UTF-8 check
// and the nickname rule share one decoder, nextCodePoint, which moves its index only past a
// well-formed sequence. Device and submission ids share one character set and differ in their
// length limits.
std::string boardPath(std::string_view board) {
    return "/v1/leaderboards/" + std::string(board);
}
std::string recordsPath(std::string_view board) {
    return boardPath(board) + "/records";
}
std::string aroundMePath(std::string_view board) {
    return boardPath(board) + "/around/me";
}
std::string achievementPath(std::string_view id) {
    return "/v1/achievements/" + std::string(id);
}

std::string promoRedeemedPath(std::string_view key) {
    return "/v1/promo/" + std::string(key) + "/redeemed";
}

// Slashes, dots, percent signs and capitals are refused, so an accepted id stays a single path
// segment.
bool isValidId(std::string_view id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

namespace {

// An empty text passes here; the callers' length checks are what refuse it.
bool tokenChars(std::string_view s) {
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == ':' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Decodes one UTF-8 code point at `i`; false on a malformed, overlong or surrogate sequence.
bool nextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xD0 >> 5 is 0x6, so two bytes. A stray continuation byte
    // such as 0x80, or 0xF8 and above, gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 0x2) return false;
        // Each continuation byte adds six bits: D0 9D starts as 0x10 and becomes (0x10 << 6) |
        // 0x1D = 0x41D.
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point that needs each length, indexed by len: C0 80 decodes to 0, below
    // 0x80, and is refused.
    static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
    return true;
}

bool isBlank(char32_t cp) {
    // Tab and newline are not blanks here; isControl takes them, so they refuse a name instead of
    // being trimmed.
    return cp == ' ' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200B);
}
bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < text.size())
        if (!nextCodePoint(text, i, cp)) return false;
    return true;
}

std::optional<std::string> normaliseName(std::string_view raw) {
    // Decode once: every code point must be well formed; remember where the blanks end.
    std::size_t i = 0, first = std::string_view::npos, endOfLast = 0;
    while (i < raw.size()) {
        std::size_t at = i;
        char32_t cp = 0;
        if (!nextCodePoint(raw, i, cp)) return std::nullopt;
        if (isControl(cp)) return std::nullopt;
        // Blanks inside the name stay, because only the first and last non-blank positions are
        // kept. For two spaces, "Яна" and a space, first is 2 and endOfLast is 8, which leaves six
        // bytes.
        if (isBlank(cp)) continue;
        if (first == std::string_view::npos) first = at;
        endOfLast = i;
    }
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view trimmed = raw.substr(first, endOfLast - first);
    std::size_t points = 0;
    // Counts the bytes that are not continuation bytes, one per code point: the six bytes of "Яна"
    // count as 3. The loop above has already proved the text well formed.
    for (std::size_t j = 0; j < trimmed.size(); ++j)
        if ((static_cast<unsigned char>(trimmed[j]) >> 6) != 0x2) ++points;
    if (points > kMaxNameChars) return std::nullopt;
    return std::string(trimmed);
}

bool isValidDeviceId(std::string_view id) {
    return id.size() >= kMinDeviceIdBytes && id.size() <= kMaxDeviceIdBytes && tokenChars(id);
}

bool isValidSubmissionId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxSubmissionIdBytes && tokenChars(id);
}

}  // namespace voxproto
