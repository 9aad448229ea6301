// UTF-8 helpers for text fields: the player's text is counted and edited in characters (code
// points), so a Cyrillic letter is one character though it takes two bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vox::utf8 {

// Characters in s (an invalid byte counts as one).
size_t length(std::string_view s);
// Byte offset of character `index` (the end of s when index is past it).
size_t offset(std::string_view s, size_t index);
// Typed text made safe for a one-line field: invalid sequences, control characters and line
// breaks are dropped.
std::string cleanTyped(std::string_view s);
// The first `maxChars` characters of s.
std::string prefix(std::string_view s, size_t maxChars);

}  // namespace vox::utf8
