// The server's remote configuration, with its ETag and the kept copy.
#include "engine/services/ServerRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/ServerLink.h"
#include "protocol/Json.h"

namespace vox {

// The attributes are not used: the request is the same whatever they hold. The kept copy is read
// first, as it decides both the headers and what a failed fetch falls back on.
void ServerRemoteConfig::fetch(const RemoteAttributes&, const RemoteAttributes&) {
    ++requests_;
    // The kept copy: {"etag": "...", "values": {...}} as the server last sent it.
    auto kept = voxproto::parseBody(link_.outbox().cached(kCacheKey));
    voxproto::RemoteConfig keptValues;
    std::string why;
    // The copy counts only if its values can be read.
    bool haveKept = kept.is_object() && kept.contains("values") &&
                    voxproto::fromJson(kept["values"], keptValues, why);
    // Without readable values no ETag is sent: a 304 in reply would leave nothing to use.
    std::string etag = haveKept ? kept.value("etag", "") : std::string();
    std::vector<std::string> headers;
    if (!etag.empty()) headers.push_back("If-None-Match: " + etag);
    // The kept values are copied into the callback, so it does not depend on what the cache holds
    // when the answer comes.
    link_.call(
        "GET", std::string(voxproto::kConfigPath), "",
        [this, haveKept, keptValues](const HttpResponse& r) {
            RemoteConfigResponse response;
            voxproto::RemoteConfig fresh;
            std::string why;
            if (r.status == 200 && voxproto::parseInto(r.body, fresh, why)) {
                values_ = {fresh.values.begin(), fresh.values.end()};
                // Values and ETag are stored together in one entry, so the ETag sent next time
                // belongs to the values it stands for.
                link_.outbox().cache(
                    kCacheKey,
                    nlohmann::json{{"etag", r.etag}, {"values", voxproto::toJson(fresh)}}.dump());
                response.status = RemoteFetchStatus::Success;
                log::info("Remote config: " + std::to_string(values_.size()) +
                          " values from the server");
            } else if (r.status == 304 && haveKept) {
                values_ = {keptValues.values.begin(), keptValues.values.end()};
                response.status = RemoteFetchStatus::Success;
                log::info("Remote config: unchanged on the server; " +
                          std::to_string(values_.size()) + " values");
            } else {
                response.problem = r.answered() ? "the server answered " + std::to_string(r.status)
                                                : "no answer from the server (" + r.error + ")";
                // A 200 gets here only when its body could not be read, so the parser's reason
                // replaces the text about the status.
                if (r.status == 200) response.problem = "a bad answer from the server (" + why + ")";
                if (haveKept) {
                    // Offline: the values of the last fetch that worked.
                    values_ = {keptValues.values.begin(), keptValues.values.end()};
                    log::warning("Remote config: " + response.problem + "; using the " +
                                 std::to_string(values_.size()) + " values kept from last time");
                } else {
                    // Drops what an earlier fetch left, so getString() answers with the fallbacks.
                    values_.clear();
                    log::warning("Remote config: " + response.problem + "; fetched no values");
                }
            }
            response.valueCount = values_.size();
            // Comes last, once values_ is settled for all outcomes, so whoever hears of it reads
            // the new values.
            completed(response);
        },
        std::move(headers));
}

std::string ServerRemoteConfig::getString(std::string_view key, const std::string& fallback) const {
    auto it = values_.find(key);
    // A key whose value is an empty string returns that empty string; the fallback is for absent
    // keys.
    return it == values_.end() ? fallback : it->second;
}

void ServerRemoteConfig::reportRedemption(std::string_view key) {
    // The key becomes part of the request's path: only a plain id may.
    if (!voxproto::isValidId(key)) {
        log::warning("Remote config: a redemption of a key that is no id is not reported");
        return;
    }
    OutboxItem item;
    item.kind = OutboxItem::Kind::Redemption;
    item.target = std::string(key);
    // No callback is given: the outcome is not needed here, and the outbox handles the retries.
    link_.report(std::move(item));
}

}  // namespace vox
