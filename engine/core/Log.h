// The engine's log: information, warning and error lines, written to stderr and kept in a
// capture that tests and the harness read. Log lines are never shown to the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vox {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Lines written since the last clear (bounded; the oldest go first).
const std::vector<LogLine>& captured();
void clearCaptured();
// Whether lines also go to stderr (on by default; tests may quieten it).
void setEcho(bool on);
// Lowest level echoed to stderr.
void setEchoLevel(LogLevel level);
}  // namespace log

}  // namespace vox
