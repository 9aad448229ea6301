// The per-scene frame report.
#include "engine/app/FrameReport.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

namespace vox {

namespace {

// Sorts its own copy, so the caller's values stay in frame order. The index is the fraction of the
// count, cut to a whole number: of 10 values, 0.5 picks index 5 (the sixth smallest), and 1 gives
// 10, held to 9, the largest.
double at(std::vector<double> v, double fraction) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(fraction * double(v.size())))];
}

// Three decimals: 1.23456 becomes 1234.56, then 1235 after adding the half and truncating, so
// 1.235. Adding a half rounds to nearest only for values that are not negative.
double rounded(double ms) { return double(int64_t(ms * 1000 + 0.5)) / 1000; }

}  // namespace

void FrameReport::add(const std::string& scene, double workMs, double intervalMs, double atS,
                      double screensPainted, const Phases* phases) {
    // A visit lasts while the scene name stays the same, so Menu, Game, Menu makes three visits,
    // and reloading a scene under its own name continues the one it is in.
    if (visits_.empty() || visits_.back().scene != scene)
        visits_.push_back({scene, atS, {}, {}, {}, {}});
    // Must come before the push to `work`: the size at this point is the index this frame is about
    // to get, which json() uses to look its time up again.
    if (phases && workMs > kLongFrameMs) visits_.back().long_.push_back({visits_.back().work.size(), *phases});
    visits_.back().work.push_back(workMs);
    // Unknown paint amounts and the first frame's zero interval are left out, so `screens` and
    // `interval` can be shorter than `work` and must not be indexed by frame.
    if (screensPainted >= 0) visits_.back().screens.push_back(screensPainted);
    if (intervalMs > 0) visits_.back().interval.push_back(intervalMs);
}

std::string FrameReport::json() const {
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    size_t frames = 0;
    for (const Visit& v : visits_) {
        frames += v.work.size();
        double over = double(std::count_if(v.work.begin(), v.work.end(),
                                           [](double ms) { return ms > kLongFrameMs; }));
        double span = 0;
        // The fps below divides the number of intervals by their sum: three of 20 ms give 3 * 1000
        // / 60 = 50. Without intervals the sum is 0 and fps is written as 0.
        for (double ms : v.interval) span += ms;
        nlohmann::ordered_json each = nlohmann::ordered_json::array();
        for (double ms : v.work) each.push_back(double(int64_t(ms * 100 + 0.5)) / 100);
        // Stays null when no frame had a known paint amount, and the key is then left out.
        nlohmann::ordered_json painted;
        if (!v.screens.empty())
            painted = {{"median", rounded(at(v.screens, 0.5))},
                       {"p99", rounded(at(v.screens, 0.99))},
                       {"worst", rounded(at(v.screens, 1))}};
        // `v.work` has at least one entry, since add() pushes one right after opening a visit;
        // front() relies on that.
        scenes.push_back({{"scene", v.scene},
                          {"startS", rounded(v.startS)},
                          {"frames", v.work.size()},
                          {"medianMs", rounded(at(v.work, 0.5))},
                          {"p99Ms", rounded(at(v.work, 0.99))},
                          {"worstMs", rounded(at(v.work, 1))},
                          {"over20ms", int(over)},
                          {"firstMs", rounded(v.work.front())},
                          {"fps", span > 0 ? rounded(double(v.interval.size()) * 1000 / span) : 0},
                          {"frameMs", std::move(each)}});
        if (!painted.is_null()) scenes.back()["paintedScreens"] = std::move(painted);
        if (!v.long_.empty()) {
            nlohmann::ordered_json slow = nlohmann::ordered_json::array();
            for (const auto& [i, p] : v.long_) {
                // Logic time is what drawing and presenting leave over, never below 0: 25 ms of
                // work with 8 drawing and 12 presenting leaves 5.
                double ms = v.work[i];
                slow.push_back({{"frame", i},
                                {"ms", rounded(ms)},
                                {"logicMs", rounded(std::max(0.0, ms - p.drawMs - p.presentMs))},
                                {"drawMs", rounded(p.drawMs)},
                                {"presentMs", rounded(p.presentMs)},
                                {"held", p.held}});
            }
            scenes.back()["longFrames"] = std::move(slow);
        }
    }
    nlohmann::ordered_json out = {
        {"frames", frames}, {"peakMemoryMiB", rounded(peakMemoryMiB())}, {"scenes", scenes}};
    // One visit a line: readable, and short enough for a long run's thousands of frames.
    std::string text = "{\"frames\": " + std::to_string(frames) +
                       ", \"peakMemoryMiB\": " + out["peakMemoryMiB"].dump() + ", \"scenes\": [";
    for (size_t i = 0; i < scenes.size(); ++i)
        text += std::string(i ? ",\n  " : "\n  ") + scenes[i].dump();
    return text + "\n]}\n";
}

Status FrameReport::write(const std::string& path) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    std::string text = json();
    if (f) f.write(text.data(), std::streamsize(text.size()));
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the stream's state tested below.
    if (f) f.close();
    if (!f)
        return Status::failed(std::string("could not write ") + path + ": " + std::strerror(errno));
    return {};
}

// The kernel gives the value in kB: atof skips the blanks after the six-character label and stops
// at the unit, so "VmHWM: 51200 kB" gives 50. If the file cannot be opened, the loop body never
// runs and the result is 0.
double peakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

}  // namespace vox
