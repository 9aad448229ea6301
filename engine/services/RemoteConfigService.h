// The remote configuration service the game talks to: values the game reads by key (texts that
// change without a new build, such as this month's promo codes). A fetch asks the service for the
// current values; when it completes, on the main thread and in a later frame than the call that
// asked, every subscriber hears it, and reads give the fetched values from then on. Until the
// first fetch completes, and after one that brought nothing, every read gives its default.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"

namespace vox {

class Component;

// What the game tells the service about the player or the app, for services that answer
// differently by audience. The game sends none of it today.
struct RemoteAttributes {
    std::map<std::string, std::string> values;
};

enum class RemoteFetchStatus { Success, Failed };

struct RemoteConfigResponse {
    RemoteFetchStatus status = RemoteFetchStatus::Failed;
    size_t valueCount = 0;  // values the fetch brought
    std::string problem;    // why it brought none; empty on success
};

class RemoteConfigService {
  public:
    using Handler = std::function<void(const RemoteConfigResponse&)>;
    using SubscriptionId = uint64_t;

    virtual ~RemoteConfigService() = default;

    // Starts a fetch; each fetch completes once.
    virtual void fetch(const RemoteAttributes& user, const RemoteAttributes& app) = 0;
    // The text under `key` from the last completed fetch, or `fallback` when it brought none.
    virtual std::string getString(std::string_view key, const std::string& fallback) const = 0;
    // Tells whoever serves the values that the player has redeemed the value under `key` (a promo
    // code), so its operators can count redemptions. A service on the device has no one to tell
    // and does nothing; a server's keeps the report until the server has it.
    virtual void reportRedemption(std::string_view key) { (void)key; }

    // Calls `handler` at every later completion, in the order of subscription. With an owner,
    // the handler goes with it: once the owner's object is destroyed it is never called again.
    SubscriptionId subscribe(Handler handler, const Component* owner = nullptr);
    void unsubscribe(SubscriptionId id);
    size_t subscribers() const { return subscribers_.size(); }

  protected:
    // Tells the live subscribers; implementations call it when a fetch completes.
    void completed(const RemoteConfigResponse& response);

  private:
    struct Subscriber {
        SubscriptionId id;
        bool owned;
        ObjectHandle object;
        uint64_t serial;
        Handler handler;
    };
    bool alive(const Subscriber& s) const;
    std::vector<Subscriber> subscribers_;
    SubscriptionId nextId_ = 1;
};

}  // namespace vox
