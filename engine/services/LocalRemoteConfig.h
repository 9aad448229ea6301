// The remote configuration that ships with the game: it serves the values of a JSON file (see
// RemoteConfigFile), named in content/settings.json ("remoteConfig": {"file": ...}) or given with
// --remote-config. The file is read when a fetch completes, a short wait after it was asked for,
// so an edited file shows on the next fetch. A missing or malformed file completes the fetch
// with no values and one log line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServiceQueue.h"

namespace vox {

class LocalRemoteConfig : public RemoteConfigService {
  public:
    // A fetch takes about this long, as a network round trip would.
    static constexpr double kAnswerSeconds = 0.3;

    // `path` is the file to serve, `shownAs` how log lines name it; an empty path serves nothing.
    explicit LocalRemoteConfig(std::string path = {}, std::string shownAs = {});

    void fetch(const RemoteAttributes& user, const RemoteAttributes& app) override;
    std::string getString(std::string_view key, const std::string& fallback) const override;

    const std::string& path() const { return path_; }
    void setPath(std::string path, std::string shownAs = {});
    int fetchRequests() const { return requests_; }
    size_t pendingFetches() const { return queue_.pending(); }

    // The "file" of the "remoteConfig" section of the settings (relative to the content folder);
    // empty when there is none. Problems are added to `problems`.
    static std::string fileFromSettings(const nlohmann::json& settings,
                                        std::vector<std::string>& problems);

    void tick(double realSeconds) { queue_.advance(realSeconds); }
    void deliver() { queue_.deliver(); }

  private:
    void complete();
    std::string path_;
    std::string shownAs_;
    std::map<std::string, std::string, std::less<>> values_;
    ServiceQueue queue_;
    int requests_ = 0;
};

}  // namespace vox
