// Reading the advertising settings.
#include "engine/services/AdConfig.h"

#include <nlohmann/json.hpp>

#include "engine/services/SettingsTexts.h"

namespace vox {

using nlohmann::json;

namespace {

// A missing key keeps the default in `out` without a word; a value of the wrong type keeps it too,
// but is noted in `problems`.
void readString(const json& j, const char* key, std::string& out,
                std::vector<std::string>& problems) {
    if (!j.contains(key)) return;
    if (j[key].is_string())
        out = j[key].get<std::string>();
    else
        problems.push_back(std::string("ads/") + key + ": expected a string");
}

// Ties each key under "ads" to the member it fills, so a new text needs a pair here as well as its
// member.
void readTexts(const json& ads, AdTexts& out, std::vector<std::string>& problems) {
    readSettingsTexts(ads, "ads",
                      {{"title", &out.title},
                       {"tagline", &out.tagline},
                       {"play", &out.play},
                       {"close", &out.close},
                       {"testBadge", &out.testBadge},
                       {"rewardedCountdown", &out.rewardedCountdown},
                       {"interstitialCountdown", &out.interstitialCountdown},
                       {"rewardedCloseHint", &out.rewardedCloseHint}},
                      problems);
}

}  // namespace

// Doesn't stop at the first fault: each one is added to `problems` with its path, and whatever can
// be read is still returned, with defaults for the rest.
AdConfig AdConfig::fromSettings(const json& settings, std::vector<std::string>& problems) {
    AdConfig c;
    if (!settings.is_object() || !settings.contains("ads")) return c;
    const json& ads = settings["ads"];
    if (!ads.is_object()) {
        problems.emplace_back("ads: expected an object");
        return c;
    }
    readString(ads, "androidGameId", c.androidGameId, problems);
    readString(ads, "iOSGameId", c.iOSGameId, problems);
    if (ads.contains("testMode")) {
        if (ads["testMode"].is_boolean())
            c.testMode = ads["testMode"].get<bool>();
        else
            problems.emplace_back("ads/testMode: expected true or false");
    }
    readTexts(ads, c.texts, problems);
    // Having no placements is not a problem; the ids, test mode and texts read so far are
    // returned.
    if (!ads.contains("placements")) return c;
    const json& places = ads["placements"];
    if (!places.is_object()) {
        problems.emplace_back("ads/placements: expected an object");
        return c;
    }
    // "placements": { "interstitial": { "android": "...", "iOS": "..." }, "rewarded": {...} }
    const std::pair<const char*, AdKind> kinds[] = {{"interstitial", AdKind::Interstitial},
                                                    {"rewarded", AdKind::Rewarded}};
    const std::pair<const char*, ServicePlatform> stores[] = {{"android", ServicePlatform::Android},
                                                              {"iOS", ServicePlatform::IOS}};
    // Goes through the known kinds and stores, not the file's keys, so other keys are neither read
    // nor reported. Placements are therefore listed by kind, then Android before iOS, whatever the
    // order in the file.
    for (auto& [kindName, kind] : kinds) {
        if (!places.contains(kindName)) continue;
        const json& byStore = places[kindName];
        std::string where = std::string("ads/placements/") + kindName;
        if (!byStore.is_object()) {
            problems.push_back(where + ": expected an object");
            continue;
        }
        for (auto& [storeName, store] : stores) {
            if (!byStore.contains(storeName)) continue;
            const json& id = byStore[storeName];
            // An empty id is refused because placementFor() returns an empty string to say there
            // is none.
            if (!id.is_string() || id.get<std::string>().empty()) {
                problems.push_back(where + "/" + storeName + ": expected a placement id");
                continue;
            }
            c.placements.push_back({id.get<std::string>(), kind, store});
        }
    }
    return c;
}

// If both stores use the same id, the first listed is returned, which is Android's within one
// kind. The pointer leads into `placements` and lasts only while that list is unchanged. Null
// means an unknown id.
const AdPlacement* AdConfig::placement(const std::string& id) const {
    for (auto& p : placements)
        if (p.id == id) return &p;
    return nullptr;
}

// Returns an empty string when this kind has no placement for the store, so callers need to check
// for that.
std::string AdConfig::placementFor(AdKind kind, ServicePlatform store) const {
    for (auto& p : placements)
        if (p.kind == kind && p.store == store) return p.id;
    return {};
}

}  // namespace vox
