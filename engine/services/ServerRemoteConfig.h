// The remote configuration from the game's server (GET /v1/config). The values fetched last are
// kept on the device with their ETag: the next fetch asks "has it changed?" and an answer of "no"
// costs nothing, and a start without a connection uses the kept values. A fetch completes once,
// on the main thread, whatever happens: with the server's values, the kept ones, or none.
// Redemptions of a key's value go to the server through the outbox.
#pragma once

#include <map>
#include <string>

#include "engine/services/RemoteConfigService.h"

namespace vox {

class ServerLink;

class ServerRemoteConfig : public RemoteConfigService {
  public:
    static constexpr const char* kCacheKey = "config";

    explicit ServerRemoteConfig(ServerLink& link) : link_(link) {}

    void fetch(const RemoteAttributes& user, const RemoteAttributes& app) override;
    std::string getString(std::string_view key, const std::string& fallback) const override;
    // Goes into the outbox (POST /v1/promo/{key}/redeemed), once however often it is reported.
    void reportRedemption(std::string_view key) override;
    int fetchRequests() const { return requests_; }

  private:
    ServerLink& link_;
    std::map<std::string, std::string, std::less<>> values_;
    int requests_ = 0;
};

}  // namespace vox
