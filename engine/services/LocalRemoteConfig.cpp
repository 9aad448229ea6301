// The local remote configuration.
#include "engine/services/LocalRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/RemoteConfigFile.h"

namespace vox {

// Serves text values from a file through delayed fetches. fetch() only queues the work; complete()
// runs later from the queue, reads whatever path is set by then, replaces values_ and reports
// through completed(). getString() looks at values_ alone, so before the first successful fetch it
// gives the caller's fallback.
LocalRemoteConfig::LocalRemoteConfig(std::string path, std::string shownAs) {
    setPath(std::move(path), std::move(shownAs));
}

void LocalRemoteConfig::setPath(std::string path, std::string shownAs) {
    path_ = std::move(path);
    // Tests the member path_, since the parameter has been moved from by now; path_ must be set
    // first.
    shownAs_ = shownAs.empty() ? path_ : std::move(shownAs);
}

void LocalRemoteConfig::fetch(const RemoteAttributes&, const RemoteAttributes&) {
    // The local file answers everyone alike; the attributes matter only to a real service.
    ++requests_;
    // Each call posts its own answer, so two quick fetches complete twice.
    queue_.post(kAnswerSeconds, [this] { complete(); });
}

void LocalRemoteConfig::complete() {
    RemoteConfigResponse r;
    // Cleared before the read, so a failed fetch leaves getString() on its fallbacks and not on
    // the values of an earlier file.
    values_.clear();
    if (path_.empty()) {
        r.problem = "no file (\"remoteConfig\" in content/settings.json, or --remote-config)";
    } else {
        RemoteConfigFile file;
        if (Status read = RemoteConfigFile::read(path_, shownAs_, file); !read) {
            r.problem = read.error().text();
        } else {
            values_ = std::move(file.values);
            r.status = RemoteFetchStatus::Success;
            // Counted from values_, because file.values was moved from just above.
            r.valueCount = values_.size();
            std::string line =
                "Remote config: " + std::to_string(values_.size()) + " values from " + shownAs_;
            if (!file.ignored.empty()) {
                line += "; not texts, left out:";
                for (auto& k : file.ignored) line += " " + k;
                log::warning(line);
            } else {
                log::info(line);
            }
        }
    }
    if (r.status == RemoteFetchStatus::Failed)
        log::warning("Remote config: " + r.problem + "; fetched no values");
    completed(r);
}

std::string LocalRemoteConfig::getString(std::string_view key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

std::string LocalRemoteConfig::fileFromSettings(const nlohmann::json& settings,
                                                std::vector<std::string>& problems) {
    // A missing section is normal and adds no problem. The check also guards the lookup below:
    // operator[] on const JSON must not be given an absent key.
    if (!settings.is_object() || !settings.contains("remoteConfig")) return {};
    const nlohmann::json& section = settings["remoteConfig"];
    if (!section.is_object()) {
        problems.emplace_back("remoteConfig: expected an object");
        return {};
    }
    if (!section.contains("file")) return {};
    // The type is tested first because get<std::string>() throws on anything but a string. An
    // empty name is reported, unlike an absent one.
    if (!section["file"].is_string() || section["file"].get<std::string>().empty()) {
        problems.emplace_back("remoteConfig/file: expected a file name");
        return {};
    }
    return section["file"].get<std::string>();
}

}  // namespace vox
