// The online service's API, version 1: every request and answer body as a plain type, the paths
// and the error codes. The server and the game's HTTP services both speak through these types, so
// the two sides cannot drift apart. Nothing here knows of sockets, databases or the engine.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voxproto {

// Paths. Board and achievement ids go into the path as they are: they are validated ids
// (`isValidId`), never free text.
inline constexpr std::string_view kAuthDevicePath = "/v1/auth/device";
inline constexpr std::string_view kPlayerMePath = "/v1/players/me";
inline constexpr std::string_view kAchievementsMePath = "/v1/achievements/me";
inline constexpr std::string_view kConfigPath = "/v1/config";
inline constexpr std::string_view kHealthPath = "/v1/health";
inline constexpr std::string_view kMetricsPath = "/metrics";
std::string boardPath(std::string_view board);     // GET  /v1/leaderboards/{board}
std::string recordsPath(std::string_view board);   // POST /v1/leaderboards/{board}/records
std::string aroundMePath(std::string_view board);  // GET  /v1/leaderboards/{board}/around/me
std::string achievementPath(std::string_view id);  // POST /v1/achievements/{id}
std::string promoRedeemedPath(std::string_view key);  // POST /v1/promo/{key}/redeemed

// Query parameters of the board reads.
inline constexpr std::string_view kLimitParam = "limit";    // top N, 1..100 (default 10)
inline constexpr std::string_view kCursorParam = "cursor";  // from a page's `next_cursor`
inline constexpr std::string_view kPeriodParam = "period";  // "current" (default) or "previous"
inline constexpr std::string_view kAroundParam = "n";  // neighbours each side, 0..50 (default 5)
inline constexpr int kDefaultLimit = 10;
inline constexpr int kMaxLimit = 100;
inline constexpr int kDefaultAround = 5;
inline constexpr int kMaxAround = 50;

// Limits both sides check.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
inline constexpr std::size_t kMaxNameChars = 16;  // code points, after trimming
inline constexpr std::size_t kMinDeviceIdBytes = 8;
inline constexpr std::size_t kMaxDeviceIdBytes = 128;
inline constexpr std::size_t kMaxSubmissionIdBytes = 64;

// Error codes of the error body.
namespace errc {
inline constexpr std::string_view kBadRequest = "bad_request";              // 400: body or query
inline constexpr std::string_view kInvalidName = "invalid_name";            // 400
inline constexpr std::string_view kScoreOutOfRange = "score_out_of_range";  // 400
inline constexpr std::string_view kUnauthorized = "unauthorized";           // 401
inline constexpr std::string_view kNotFound = "not_found";                  // 404: route, board, id
inline constexpr std::string_view kMethodNotAllowed = "method_not_allowed";  // 405
inline constexpr std::string_view kPayloadTooLarge = "payload_too_large";    // 413
inline constexpr std::string_view kRateLimited = "rate_limited";  // 429, with Retry-After
inline constexpr std::string_view kInternal = "internal";         // 500
inline constexpr std::string_view kUnavailable = "unavailable";   // 503: storage down, busy
}  // namespace errc

// {"error": {"code": "...", "message": "..."}}
struct ErrorBody {
    std::string code;
    std::string message;
};

// POST /v1/auth/device. `name` may be empty: a new player then gets a default name.
struct AuthDeviceRequest {
    std::string deviceId;
    std::string name;
};
struct AuthDeviceAnswer {
    std::int64_t playerId = 0;
    std::string token;           // sent back as "Authorization: Bearer <token>"
    std::int64_t expiresAt = 0;  // seconds since 1970 (UTC)
};

// PUT /v1/players/me
struct PlayerNameRequest {
    std::string name;
};
struct PlayerAnswer {
    std::int64_t playerId = 0;
    std::string name;
};

// POST /v1/leaderboards/{board}/records. The same submission id sent again counts once.
struct RecordSubmit {
    std::int64_t score = 0;
    std::string submissionId;
};
struct RecordAnswer {
    std::int64_t best = 0;  // the player's best (or total, on a total board) after this one
    std::int64_t rank = 0;  // 1 is first
};

struct LeaderboardEntry {
    std::int64_t rank = 0;
    std::int64_t playerId = 0;
    std::string name;
    std::int64_t score = 0;
};

// GET /v1/leaderboards/{board}?limit=N[&cursor=C][&period=previous]
struct LeaderboardPage {
    std::string board;
    std::string period;  // the period's key: "all" or the date its period began ("2026-12-28")
    std::vector<LeaderboardEntry> entries;
    std::optional<std::string> nextCursor;  // absent on the last page
};

// GET /v1/leaderboards/{board}/around/me?n=K
struct AroundMe {
    std::string board;
    std::string period;
    std::optional<LeaderboardEntry> me;     // absent while the player has no record on the board
    std::vector<LeaderboardEntry> entries;  // up to K above, the player, up to K below
};

// POST /v1/achievements/{id}: progress in percent, 0..100; 100 unlocks.
struct AchievementProgress {
    double progress = 0;
};
struct Achievement {
    std::string id;
    double progress = 0;
    bool unlocked = false;
};
// GET /v1/achievements/me: every declared achievement, reached or not.
struct AchievementList {
    std::vector<Achievement> achievements;
};

// GET /v1/config, answered with an ETag; If-None-Match with it gives 304.
struct RemoteConfig {
    std::map<std::string, std::string> values;
};

// POST /v1/promo/{key}/redeemed ("promocode1" .. "promocode4"), no body: the game tells that this
// player redeemed the code. Each player counts once per code: `counted` is false for a repeat,
// so a retried report is harmless.
struct PromoRedeemedAnswer {
    std::string key;
    bool counted = false;
};

// A board or achievement id: 1..32 of [a-z0-9_].
bool isValidId(std::string_view id);

// The nickname rule: trimmed of blanks, 1..16 code points of valid UTF-8, no control characters.
// Gives the trimmed name, or nothing when it breaks the rule.
std::optional<std::string> normaliseName(std::string_view raw);

// Whether a text is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);

// A device id: 8..128 bytes of [A-Za-z0-9._:-]. A submission id: 1..64 bytes of the same.
bool isValidDeviceId(std::string_view id);
bool isValidSubmissionId(std::string_view id);

}  // namespace voxproto
