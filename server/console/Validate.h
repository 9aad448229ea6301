// The shapes the console accepts for names, configuration keys and free text.
#pragma once

#include <string_view>

namespace voxserver::console {

// Operator names: 1 to 32 of a-z A-Z 0-9 _ . -
bool isOperatorName(std::string_view s);
// Configuration keys: 1 to 64 of a-z A-Z 0-9 _ . -
bool isConfigKey(std::string_view s);
// Values, reasons and searches: valid UTF-8 of at most 4096 bytes without control characters
// (a tab is allowed).
bool isConfigValue(std::string_view s);

}  // namespace voxserver::console
