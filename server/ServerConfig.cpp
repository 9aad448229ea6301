// Reading the server's configuration file.
#include "server/ServerConfig.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>
#include <sstream>

#include "protocol/Api.h"

namespace voxserver {

using Json = nlohmann::json;

// The pointer leads into `boards`, so it holds only while this config exists and the list is not
// changed. Null for an unknown id.
const BoardConfig* ServerConfig::board(const std::string& id) const {
    for (const BoardConfig& b : boards)
        if (b.id == id) return &b;
    return nullptr;
}

bool ServerConfig::hasAchievement(const std::string& id) const {
    for (const AchievementConfig& a : achievements)
        if (a.id == id) return true;
    return false;
}

namespace {

// Ranks live in Redis as doubles: larger scores would lose their last digits.
constexpr std::int64_t kExactInDouble = std::int64_t(1) << 53;

// Returns false so that a check can set the message and leave in one statement.
bool fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

// Fills `b` from one entry of "boards". Everything but the id is optional. A "kind" or "schedule"
// that is not a string makes value() throw, which parseServerConfig catches.
bool readBoard(const Json& j, BoardConfig& b, std::string& error) {
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string())
        return fail(error, "every board needs an \"id\"");
    b.id = j["id"];
    if (!voxproto::isValidId(b.id))
        return fail(error, "board id \"" + b.id + "\" is not a valid id");
    std::string kind = j.value("kind", "best");
    if (kind == "best")
        b.kind = BoardKind::Best;
    else if (kind == "total")
        b.kind = BoardKind::Total;
    else
        return fail(error, "board " + b.id + ": kind must be \"best\" or \"total\"");
    std::string schedule = j.value("schedule", "all-time");
    if (schedule == "all-time")
        b.schedule = Schedule::AllTime;
    else if (schedule == "weekly")
        b.schedule = Schedule::Weekly;
    else if (schedule == "daily")
        b.schedule = Schedule::Daily;
    else
        return fail(error, "board " + b.id + ": schedule must be all-time, weekly or daily");
    // Checked by hand because the JSON library would convert a fraction to an integer without
    // complaint, turning 1.5 into 1.
    for (const char* key : {"min", "max"})
        if (j.contains(key) && !j[key].is_number_integer())
            return fail(error, "board " + b.id + ": \"" + key + "\" must be an integer");
    b.minScore = j.value("min", std::int64_t(0));
    b.maxScore = j.value("max", std::int64_t(1000000));
    if (b.minScore < 0 || b.minScore > b.maxScore || b.maxScore > kExactInDouble)
        return fail(error, "board " + b.id + ": need 0 <= min <= max <= 2^53");
    return true;
}

}  // namespace

std::optional<ServerConfig> parseServerConfig(const std::string& text, std::string& error) {
    // The last argument turns exceptions off: a syntax error gives a discarded value, tested
    // below, and so does not need the try block.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ServerConfig c;
    try {
        if (!j.contains("boards") || !j["boards"].is_array() || j["boards"].empty()) {
            error = "\"boards\" must list at least one board";
            return std::nullopt;
        }
        for (const Json& jb : j["boards"]) {
            BoardConfig b;
            if (!readBoard(jb, b, error)) return std::nullopt;
            // Looks through the boards read so far, so it must come before the push_back, or each
            // board would count as its own duplicate.
            if (c.board(b.id)) {
                error = "board " + b.id + " is declared twice";
                return std::nullopt;
            }
            c.boards.push_back(b);
        }
        const Json achievements = j.value("achievements", Json::array());
        const Json remote = j.value("remote_config", Json::object());
        for (const Json& ja : achievements) {
            // An achievement may be a plain string or an object with an "id".
            std::string id = ja.is_string() ? ja.get<std::string>() : ja.value("id", "");
            if (!voxproto::isValidId(id) || c.hasAchievement(id)) {
                error = "achievement \"" + id + "\" is not a valid, new id";
                return std::nullopt;
            }
            c.achievements.push_back({id});
        }
        for (const auto& [k, v] : remote.items()) {
            if (!v.is_string()) {
                error = "remote_config." + k + " must be a string";
                return std::nullopt;
            }
            c.remoteConfigDefaults[k] = v.get<std::string>();
        }
        // The fallback is the value the config already holds, so a missing key keeps the default.
        c.tokenTtlSeconds = j.value("token_ttl_seconds", c.tokenTtlSeconds);
        c.requestsPerMinute = j.value("requests_per_minute", c.requestsPerMinute);
        c.defaultName = j.value("default_name", c.defaultName);
    } catch (const Json::exception& e) {
        error = std::string("a value has the wrong type: ") + e.what();
        return std::nullopt;
    }
    // Checked after reading, so the limits apply to defaults and given values alike.
    if (c.tokenTtlSeconds < 60 || c.requestsPerMinute < 1 ||
        !voxproto::normaliseName(c.defaultName)) {
        error =
            "token_ttl_seconds >= 60, requests_per_minute >= 1 and a valid default_name, please";
        return std::nullopt;
    }
    return c;
}

std::optional<ServerConfig> loadServerConfig(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream s;
    s << in.rdbuf();
    auto c = parseServerConfig(s.str(), error);
    // Puts the path in front, as the parser knows only the text.
    if (!c) error = path + ": " + error;
    return c;
}

// Names the period that contains `unixSeconds`, or the one `back` periods earlier, by its first
// day in UTC. All-time boards have one period, so `back` does not matter there.
std::string periodKey(Schedule s, std::int64_t unixSeconds, int back) {
    if (s == Schedule::AllTime) return "all";
    constexpr std::int64_t kDay = 86400;
    // Rounds down also before 1970, where plain division would round towards zero: second -1 gives
    // -86400 / 86400 = day -1, not day 0.
    std::int64_t day = unixSeconds >= 0 ? unixSeconds / kDay : (unixSeconds - kDay + 1) / kDay;
    if (s == Schedule::Weekly) {
        // 1970-01-01 was a Thursday: days since the Monday before it, modulo 7.
        std::int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;
        // Day 10 is Sunday 1970-01-11, six days after its Monday: back 0 gives 1970-01-05 and back
        // 1 gives 1969-12-29.
        day -= sinceMonday + 7 * back;
    } else {
        day -= back;
    }
    std::time_t t = static_cast<std::time_t>(day * kDay);
    std::tm tm{};
    // gmtime_r writes into our own tm, so threads do not share a buffer, and it works in UTC
    // whatever the server's time zone.
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

}  // namespace voxserver
