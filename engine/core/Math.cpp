// Colour parsing for content files.
#include "engine/core/Math.h"

#include <cstring>

namespace vox {

// Reads a colour from '#' and six or eight hex digits, two per part, each scaled to 0 to 1.
static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Color::parseHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        // "#FF8000" gives 1, 128/255 and 0, and the fourth part keeps its 1.
        parts[i] = float(hi * 16 + lo) / 255.0f;
    }
    // Written only once all digits have passed, so a failed parse leaves out untouched.
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace vox
