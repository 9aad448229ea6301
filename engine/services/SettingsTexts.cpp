// Reading a section's texts.
#include "engine/services/SettingsTexts.h"

#include <nlohmann/json.hpp>

namespace vox {

// Copies a settings section's texts into the caller's strings, noting a wrong type under its path,
// and fills a place mark in a finished text. Each value's type is checked before it is read, so a
// wrong one becomes a problem, not an exception.
void readSettingsTexts(const nlohmann::json& section, const std::string& sectionName,
                       std::initializer_list<SettingsText> fields,
                       std::vector<std::string>& problems) {
    if (!section.contains("texts")) return;
    const nlohmann::json& texts = section["texts"];
    const std::string where = sectionName + "/texts";
    if (!texts.is_object()) {
        problems.push_back(where + ": expected an object");
        return;
    }
    for (const SettingsText& f : fields) {
        if (!texts.contains(f.key)) continue;
        if (texts[f.key].is_string())
            *f.out = texts[f.key].get<std::string>();
        else
            problems.push_back(where + "/" + f.key + ": expected a string");
    }
}

// Only the first mark is replaced: "{score} of {score}" with 42 gives "42 of {score}".
std::string fillIn(std::string text, std::string_view mark, const std::string& value) {
    if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

}  // namespace vox
