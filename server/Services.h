// The service layer: what the API can ask of the storage, one call per request. The handlers see
// only this interface; `PgServices` implements it over PostgreSQL and the rank index and owns all
// of the SQL. (The fuzz target puts a small in-memory stand-in behind the same interface.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/Api.h"
#include "server/ServerConfig.h"

namespace voxserver {

// Why a call failed, as the client will be told: 404 for a missing thing, 503 when the storage
// is away, 500 for a fault of ours. The message never carries SQL or database text.
struct Failure {
    int status = 500;
    std::string code;
    std::string message;
};

template <typename T>
struct Result {
    std::optional<T> value;
    Failure failure;
    static Result fail(int status, std::string_view code, std::string message) {
        Result r;
        r.failure = {status, std::string(code), std::move(message)};
        return r;
    }
    explicit operator bool() const { return value.has_value(); }
};

// A page's starting point: after the entry of this score and order, which held this rank.
struct Cursor {
    std::int64_t score = 0;
    std::int64_t seq = 0;
    std::int64_t rank = 0;
};

class Services {
  public:
    virtual ~Services() = default;
    // The player of a device (made now, with `name`, on its first sign-in).
    virtual Result<std::int64_t> signIn(const std::string& deviceId, const std::string& name) = 0;
    virtual Result<voxproto::PlayerAnswer> rename(std::int64_t player, const std::string& name) = 0;
    virtual Result<voxproto::RecordAnswer> submit(std::int64_t player, const BoardConfig& board,
                                                  const std::string& period, std::int64_t score,
                                                  const std::string& submissionId) = 0;
    // A page of the board; `nextCursor` is set when more entries follow.
    virtual Result<voxproto::LeaderboardPage> top(const BoardConfig& board,
                                                  const std::string& period, int limit,
                                                  const std::optional<Cursor>& after,
                                                  std::optional<Cursor>& nextCursor) = 0;
    virtual Result<voxproto::AroundMe> around(std::int64_t player, const BoardConfig& board,
                                              const std::string& period, int k) = 0;
    virtual Result<voxproto::Achievement> progress(std::int64_t player, const std::string& id,
                                                   double progress) = 0;
    virtual Result<voxproto::AchievementList> achievements(std::int64_t player) = 0;
    // The configuration's values and the ETag that names them.
    virtual Result<voxproto::RemoteConfig> config(std::string& etag) = 0;
    // Whether the database answers (the index may be away: ranks then come from the database).
    virtual bool healthy() = 0;
    // Seconds to wait when the player has made too many calls in this window; 0 when allowed.
    virtual int rateLimit(std::int64_t player) = 0;
};

}  // namespace voxserver
