// The server's configuration file: the boards and achievements it serves, the defaults of the
// remote configuration, and its limits. Read once at start; a bad file stops the start with a
// message that says what is wrong.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace voxserver {

enum class BoardKind { Best, Total };            // keeps the best score, or adds every score up
enum class Schedule { AllTime, Weekly, Daily };  // weekly resets Monday 00:00 UTC, daily at 00:00

struct BoardConfig {
    std::string id;
    BoardKind kind = BoardKind::Best;
    Schedule schedule = Schedule::AllTime;
    std::int64_t minScore = 0;  // a submitted score outside [min, max] is refused with 400
    std::int64_t maxScore = 1000000;
};

struct AchievementConfig {
    std::string id;
};

struct ServerConfig {
    std::vector<BoardConfig> boards;
    std::vector<AchievementConfig> achievements;
    // Written into the database's configuration on first start only; operators own them after.
    std::map<std::string, std::string> remoteConfigDefaults;
    std::int64_t tokenTtlSeconds = 30 * 24 * 3600;
    int requestsPerMinute = 120;  // per player, over every call that carries a token
    std::string defaultName = "Игрок";

    const BoardConfig* board(const std::string& id) const;
    bool hasAchievement(const std::string& id) const;
};

// Reads the file's text; nullopt with `error` when it is not a valid configuration.
std::optional<ServerConfig> parseServerConfig(const std::string& text, std::string& error);
std::optional<ServerConfig> loadServerConfig(const std::string& path, std::string& error);

// The key of the period that `unixSeconds` falls in ("all", or the day it began, "2026-12-28"),
// and of the one before it (`back` periods back).
std::string periodKey(Schedule s, std::int64_t unixSeconds, int back = 0);

}  // namespace voxserver
