// UTF-8 walking.
#include "engine/ui/Utf8.h"

#include <cstdint>

namespace vox::utf8 {

namespace {
// Length of the valid sequence starting at s[i], or 0 when it is not one.
size_t sequence(std::string_view s, size_t i, uint32_t* cp = nullptr) {
    auto b = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t c = b(i);
    size_t n;
    uint32_t v;
    if (c < 0x80)
        n = 1, v = c;
    else if ((c & 0xE0) == 0xC0)
        n = 2, v = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        n = 3, v = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        n = 4, v = c & 0x07;
    else
        return 0;
    // A sequence cut off by the end of s is invalid; this also keeps the loop below inside the
    // view.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
        // 0xE9.
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by byte count: C0 80 decodes to 0, below the two-byte minimum 0x80, so it is
    // refused.
    if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    if (cp) *cp = v;
    return n;
}
}  // namespace

size_t length(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        size_t n = sequence(s, i);
        // Stepping one byte past an invalid one keeps the loop moving; offset steps the same way,
        // so counts and indexes agree.
        i += n ? n : 1;
    }
    return count;
}

size_t offset(std::string_view s, size_t index) {
    size_t i = 0;
    for (size_t k = 0; k < index && i < s.size(); ++k) {
        size_t n = sequence(s, i);
        i += n ? n : 1;
    }
    return i;
}

std::string cleanTyped(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = 0;
        size_t n = sequence(s, i, &cp);
        if (n == 0) {
            // Only the bad byte goes, so valid text right after it is still found.
            ++i;
            continue;
        }
        // Drops C0 controls, DEL, C1 controls and the Unicode line and paragraph separators.
        if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && cp != 0x2028 && cp != 0x2029)
            out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string prefix(std::string_view s, size_t maxChars) {
    // The cut falls between characters, and a shorter s comes back whole.
    return std::string(s.substr(0, offset(s, maxChars)));
}

}  // namespace vox::utf8
