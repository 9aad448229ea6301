// The real program in a real window, as a player runs it: under Xvfb (1920 × 1080, where any
// OpenGL is drawn by the processor), pinned to one core with taskset, with a voice from a file, a
// fresh data folder and an input script; its --frame-report gives every frame's time with
// present, scene by scene. What the window benchmarks share.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace voxbench {

// Whether xvfb-run and taskset are there to run the game in a window.
inline bool canRunInWindow() {
    return std::system("command -v xvfb-run > /dev/null && command -v taskset > /dev/null") == 0;
}

// The core to pin to: VOX_BENCH_CPU when set, else the last one.
inline int benchCpu() {
    if (const char* c = std::getenv("VOX_BENCH_CPU"); c && *c) return std::atoi(c);
    return int(sysconf(_SC_NPROCESSORS_ONLN)) - 1;
}

// A voice for the modes: a hum that walks, a louder call that jumps, a pause, looped.
inline void writeVoice(const std::string& path) {
    const int rate = 48000;
    std::vector<int16_t> s(size_t(rate) * 4);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / rate;
        double amp = t < 1.6 ? 0.25 : t < 2.2 ? 0.8 : 0.0;
        s[i] = int16_t(amp * 32767 * std::sin(2 * M_PI * 180 * t) *
                       (0.8 + 0.2 * std::sin(2 * M_PI * 3 * t)));
    }
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(s.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(s.data()), std::streamsize(bytes));
}

inline std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct WindowRun {
    std::string app;                // the game's executable
    std::filesystem::path dir;      // where the run's files go (voice.wav written there first)
    int cpu = 0;                    // the core it is pinned to
    std::string env;                // VAR=value ... for the game
    std::string name = "run";       // names the script, the data folder and the report
    nlohmann::json steps = nlohmann::json::array();  // the input script's steps
    double seconds = 5;
};

// Runs the game once; its parsed report, or null when the run failed (one line on stderr).
inline nlohmann::json runInWindow(const WindowRun& r) {
    namespace fs = std::filesystem;
    fs::path data = r.dir / ("data-" + r.name);
    fs::remove_all(data);
    fs::create_directories(data);
    fs::path report = r.dir / ("report-" + r.name + ".json");
    fs::remove(report);
    fs::path script = r.dir / ("walk-" + r.name + ".json");
    std::ofstream(script) << nlohmann::json{{"format", 1}, {"steps", r.steps}}.dump(1);
    fs::path log = r.dir / ("game-" + r.name + ".log");
    std::string cmd = "xvfb-run -a -s '-screen 0 1920x1080x24' env SDL_AUDIODRIVER=dummy " +
                      r.env + " taskset -c " + std::to_string(r.cpu) + " " + shellQuoted(r.app) +
                      " --data-dir " + shellQuoted(data.string()) + " --input-script " +
                      shellQuoted(script.string()) + " --mic-file " +
                      shellQuoted((r.dir / "voice.wav").string()) + " --seconds " +
                      std::to_string(r.seconds) + " --frame-report " +
                      shellQuoted(report.string()) + " > " + shellQuoted(log.string()) + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream f(report);
    if (rc != 0 || !f) {
        std::fprintf(stderr, "the game failed (%d); see %s\n", rc, log.c_str());
        return nullptr;
    }
    // A walk that presses what is not there measures something else than it says.
    std::ifstream said(log);
    for (std::string line; std::getline(said, line);)
        if (line.find("input script: nothing active named") != std::string::npos) {
            std::fprintf(stderr, "the walk went astray (%s); see %s\n", line.c_str(), log.c_str());
            return nullptr;
        }
    nlohmann::json out = nlohmann::json::parse(f, nullptr, false);
    return out.is_discarded() ? nullptr : out;
}

// The worst of `ms` from index `from` on (0 when there is none).
inline double worstFrom(const std::vector<double>& ms, size_t from) {
    double w = 0;
    for (size_t i = from; i < ms.size(); ++i) w = std::max(w, ms[i]);
    return w;
}

}  // namespace voxbench
