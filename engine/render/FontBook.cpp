// Opening the shipped fonts.
#include "engine/render/FontBook.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace vox {

// Fonts are opened on first use and cached by weight and clamped size, so drawing and measuring
// share the same handles. The book owns them and closes them before SDL_ttf shuts down. If SDL_ttf
// fails to start, each font request yields null and measuring gives zero.
FontBook::FontBook(std::string contentRoot, std::string shippedRoot)
    : root_(std::move(contentRoot)), shippedRoot_(std::move(shippedRoot)) {
    initialised_ = TTF_Init() == 0;
    if (!initialised_)
        log::error(std::string("text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() +
                   ")");
}

FontBook::~FontBook() {
    for (auto& [_, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (initialised_) TTF_Quit();
}

int FontBook::clampSize(float pixels) {
    // NaN is the only value unequal to itself, and rounding it to an integer has no defined
    // result.
    if (!(pixels == pixels)) return 4;  // NaN
    return std::clamp(int(std::lround(pixels)), 4, 512);
}

std::string FontBook::fileFor(bool bold) const {
    const char* name = bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf";
    std::error_code ec;
    for (const std::string& dir : {root_, shippedRoot_}) {
        std::string p = dir + "/" + name;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    // With neither file present, the shipped path is still returned, so the failed open can name
    // it in the log.
    return shippedRoot_ + "/" + name;
}

_TTF_Font* FontBook::font(bool bold, int pixels) {
    if (!initialised_) return nullptr;
    // Clamped before the key is made, so 600 and 512 share one entry.
    pixels = std::clamp(pixels, 4, 512);
    auto key = std::make_pair(bold, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string file = fileFor(bold);
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixels);
    if (!f && !warned_) {
        warned_ = true;
        log::error("text cannot be drawn: could not open " + file + " (" + TTF_GetError() + ")");
    }
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so later calls don't try the file again.
    fonts_[key] = f;
    return f;
}

bool FontBook::available() {
    return font(false, 16) != nullptr;
}

Vec2 FontBook::measure(std::string_view utf8, bool bold, int pixels, int wrapWidth) {
    TTF_Font* f = font(bold, pixels);
    // Empty text still takes one font height, with no width.
    if (!f || utf8.empty()) return {0, f ? float(TTF_FontHeight(f)) : 0.0f};
    std::string text(utf8);
    float lineH = float(TTF_FontLineSkip(f));
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    // Lines split on '\n'; each wraps at the width when one is given.
    while (start <= text.size()) {
        // A trailing newline adds an empty last line: "a\n" counts as two.
        size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
        if (wrapWidth > 0 && w > wrapWidth) {
            int rows = 0;
            int count = 0, extent = 0;
            std::string rest = line;
            while (!rest.empty() && rows < 1000) {
                TTF_MeasureUTF8(f, rest.c_str(), wrapWidth, &extent, &count);
                // Not even one character fits, so wrapping stops; the line still counts as at
                // least one row.
                if (count <= 0) break;
                // Walk back to a space so words stay whole, as the wrapped renderer does.
                size_t cut = 0, seen = 0;
                // SDL_ttf counts characters but the cut is a byte offset, so UTF-8 continuation
                // bytes aren't counted. The next loop then moves the cut past the last character's
                // remaining bytes.
                for (size_t i = 0; i < rest.size() && int(seen) < count; ++i)
                    if ((uint8_t(rest[i]) & 0xC0) != 0x80) ++seen, cut = i + 1;
                while (cut < rest.size() && (uint8_t(rest[cut]) & 0xC0) == 0x80) ++cut;
                // The search includes the cut itself: "ab cd" with two characters fitting breaks
                // at the space, leaving "cd".
                size_t space = rest.rfind(' ', cut);
                if (cut < rest.size() && space != std::string::npos && space > 0) cut = space + 1;
                rest = rest.substr(cut);
                ++rows;
            }
            // A wrapped line reports the full wrap width, even if its rows are narrower.
            widest = std::max(widest, float(wrapWidth));
            lines += std::max(rows, 1);
        } else {
            widest = std::max(widest, float(w));
            ++lines;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {widest, lineH * float(std::max(lines, 1))};
}

}  // namespace vox
