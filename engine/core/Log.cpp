// Log sink: stderr plus a bounded in-memory capture.
#include "engine/core/Log.h"

#include <cstdio>

namespace vox::log {

namespace {
// Each line goes through write, which stores it in one process-wide buffer and then decides
// whether to print it. The echo switch and echo level affect stderr alone, so quietened lines
// still reach the capture.
constexpr size_t kMaxCaptured = 20000;
// Built on first use, so code that logs during static initialisation finds a ready buffer.
std::vector<LogLine>& lines() {
    static std::vector<LogLine> v;
    return v;
}
bool g_echo = true;
LogLevel g_echoLevel = LogLevel::Info;
const char* prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void write(LogLevel level, std::string_view text) {
    auto& v = lines();
    // At 20000 lines the oldest 10000 go in one erase, so the remaining lines are shifted once per
    // 10000 writes, not on every write.
    if (v.size() >= kMaxCaptured) v.erase(v.begin(), v.begin() + kMaxCaptured / 2);
    v.push_back({level, std::string(text)});
    if (g_echo && level >= g_echoLevel)
        std::fprintf(stderr, "[%s] %.*s\n", prefix(level), int(text.size()), text.data());
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }
const std::vector<LogLine>& captured() { return lines(); }
void clearCaptured() { lines().clear(); }
void setEcho(bool on) { g_echo = on; }
void setEchoLevel(LogLevel level) { g_echoLevel = level; }

}  // namespace vox::log
