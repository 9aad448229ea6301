// Reading the social settings.
#include "engine/services/SocialConfig.h"

#include <nlohmann/json.hpp>

#include "engine/services/SettingsTexts.h"

namespace vox {

using nlohmann::json;

namespace {

// Turns the settings JSON into entry lists and view texts, then answers lookups over them. Loading
// checks the section's shape, then reads both lists and the texts in turn; they share one list of
// problems, so a bad part costs only itself. Lookups scan in settings order, so the first of two
// entries with the same id or name wins.
void readList(const json& social, const char* key, std::vector<SocialEntry>& out,
              std::vector<std::string>& problems) {
    if (!social.contains(key)) return;
    const json& list = social[key];
    std::string where = std::string("social/") + key;
    if (!list.is_array()) {
        problems.push_back(where + ": expected a list");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        std::string at = where + "/" + std::to_string(i);
        // The checks run left to right, so "id" is read only from an object that has it as a
        // string. A bad entry is skipped but still counts in the numbering: with the second of
        // three bad, the problem names "/1" and two entries are kept.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() ||
            e["id"].get<std::string>().empty()) {
            problems.push_back(at + ": expected an object with an \"id\"");
            continue;
        }
        SocialEntry entry;
        entry.id = e["id"].get<std::string>();
        if (e.contains("name") && e["name"].is_string()) entry.name = e["name"].get<std::string>();
        // A missing or non-string title falls back to the id, and no problem is reported.
        entry.title = e.contains("title") && e["title"].is_string() ? e["title"].get<std::string>()
                                                                    : entry.id;
        // The type check must come before get, which throws on anything but a boolean; 1 or "true"
        // therefore leaves the board keeping the best.
        entry.total = e.contains("total") && e["total"].is_boolean() && e["total"].get<bool>();
        if (e.contains("record") && e["record"].is_string()) entry.record = e["record"].get<std::string>();
        out.push_back(std::move(entry));
    }
}

void readTexts(const json& social, SocialTexts& out, std::vector<std::string>& problems) {
    readSettingsTexts(social, "social",
                      {{"achievements", &out.achievements},
                       {"records", &out.records},
                       {"noRecords", &out.noRecords},
                       {"you", &out.you},
                       {"offline", &out.offline},
                       {"yourBest", &out.yourBest},
                       {"loading", &out.loading}},
                      problems);
}

}  // namespace

std::string SocialTexts::yourBestLine(int64_t score) const {
    return fillIn(yourBest, "{score}", std::to_string(score));
}

SocialConfig SocialConfig::fromSettings(const json& settings, std::vector<std::string>& problems) {
    SocialConfig c;
    // Having no section is not a problem: the lists and texts simply stay empty.
    if (!settings.is_object() || !settings.contains("social")) return c;
    const json& social = settings["social"];
    if (!social.is_object()) {
        problems.emplace_back("social: expected an object");
        return c;
    }
    readList(social, "achievements", c.achievements, problems);
    readList(social, "leaderboards", c.leaderboards, problems);
    readTexts(social, c.texts, problems);
    return c;
}

// The result points into the vector, so it is good only while the config lives and its list is
// unchanged.
const SocialEntry* SocialConfig::achievement(const std::string& id) const {
    for (auto& a : achievements)
        if (a.id == id) return &a;
    return nullptr;
}

const SocialEntry* SocialConfig::leaderboard(const std::string& id) const {
    for (auto& l : leaderboards)
        if (l.id == id) return &l;
    return nullptr;
}

std::string SocialConfig::idOf(const std::string& name) const {
    for (auto& a : achievements)
        if (a.name == name) return a.id;
    for (auto& l : leaderboards)
        if (l.name == name) return l.id;
    return {};
}

}  // namespace vox
