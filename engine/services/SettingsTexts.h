// The game's words for a service's views, from a settings section's "texts" object
// ("ads" → "texts", "social" → "texts"), and the place marks in them ("{seconds}", "{score}").
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vox {

struct SettingsText {
    const char* key;   // its name under "texts"
    std::string* out;  // where it goes; left as it is when the settings do not give it
};

// Reads `section`'s "texts" into `fields`; a text that is not a string is added to `problems`
// ("social/texts/offline: expected a string") and the rest is still read.
void readSettingsTexts(const nlohmann::json& section, const std::string& sectionName,
                       std::initializer_list<SettingsText> fields,
                       std::vector<std::string>& problems);

// `text` with `value` where `mark` stands (the text as it is when it has no such place).
std::string fillIn(std::string text, std::string_view mark, const std::string& value);

}  // namespace vox
