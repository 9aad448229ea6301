// The JSON form of every API type. Writing never fails; reading never throws: it checks every
// field's presence and type and says what is wrong, so either side can answer or log it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "protocol/Api.h"

namespace voxproto {

using Json = nlohmann::json;

Json toJson(const ErrorBody& v);
Json toJson(const AuthDeviceRequest& v);
Json toJson(const AuthDeviceAnswer& v);
Json toJson(const PlayerNameRequest& v);
Json toJson(const PlayerAnswer& v);
Json toJson(const RecordSubmit& v);
Json toJson(const RecordAnswer& v);
Json toJson(const LeaderboardEntry& v);
Json toJson(const LeaderboardPage& v);
Json toJson(const AroundMe& v);
Json toJson(const AchievementProgress& v);
Json toJson(const Achievement& v);
Json toJson(const AchievementList& v);
Json toJson(const RemoteConfig& v);
Json toJson(const PromoRedeemedAnswer& v);

// Each reader fills `out` and returns true, or returns false with `error` saying which field is
// missing or of the wrong type. Unknown fields are ignored (newer peers may add some).
bool fromJson(const Json& j, ErrorBody& out, std::string& error);
bool fromJson(const Json& j, AuthDeviceRequest& out, std::string& error);
bool fromJson(const Json& j, AuthDeviceAnswer& out, std::string& error);
bool fromJson(const Json& j, PlayerNameRequest& out, std::string& error);
bool fromJson(const Json& j, PlayerAnswer& out, std::string& error);
bool fromJson(const Json& j, RecordSubmit& out, std::string& error);
bool fromJson(const Json& j, RecordAnswer& out, std::string& error);
bool fromJson(const Json& j, LeaderboardEntry& out, std::string& error);
bool fromJson(const Json& j, LeaderboardPage& out, std::string& error);
bool fromJson(const Json& j, AroundMe& out, std::string& error);
bool fromJson(const Json& j, AchievementProgress& out, std::string& error);
bool fromJson(const Json& j, Achievement& out, std::string& error);
bool fromJson(const Json& j, AchievementList& out, std::string& error);
bool fromJson(const Json& j, RemoteConfig& out, std::string& error);
bool fromJson(const Json& j, PromoRedeemedAnswer& out, std::string& error);

// Parses a body's text without throwing: a discarded value (`is_discarded()`) when it is not JSON.
Json parseBody(std::string_view text);

// Parses a body into `out`; false with `error` on bad JSON or bad fields.
template <typename T>
bool parseInto(std::string_view text, T& out, std::string& error) {
    Json j = parseBody(text);
    if (j.is_discarded()) {
        error = "the body is not valid JSON";
        return false;
    }
    return fromJson(j, out, error);
}

// The body text of a value: compact, UTF-8, keys in sorted order; invalid UTF-8 in a string is
// replaced, never thrown.
template <typename T>
std::string dump(const T& v) {
    return toJson(v).dump(-1, ' ', false, Json::error_handler_t::replace);
}
// The answers a server sends most are written straight to text, without building a JSON tree
// first (the same text as above, at a fraction of the cost).
std::string dump(const RecordAnswer& v);
std::string dump(const LeaderboardPage& v);
std::string dump(const AroundMe& v);

}  // namespace voxproto
