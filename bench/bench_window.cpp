// The game in a real window, as a player runs it: launch → menu → each mode for ten seconds
// (the voice jumper, the runner, football, skate, and the voice calibration opened from the
// jumper's pause panel) → back to the menu → each menu screen opened and closed. The real program
// runs under Xvfb (1920 × 1080, where any OpenGL is drawn by the processor), pinned to one core,
// with a voice from a file; its --frame-report gives every frame's time with present, scene by
// scene. Printed: the window-frame figures with vsync off and at vsync, the frames crossing
// scenes, each menu screen's first showing, the frame where a skate run ends (its advert), and
// the peak memory.
//
//   bench_window [--cpu N] [--runs R] [--opengl] [--keep DIR] [--app PATH] [--only RUN]
//
// --cpu: the core to pin to (default: the last); --runs: repeats of each pass (figures are
// given as the range over the runs); --opengl: also the pass with OpenGL forced
// (SDL_RENDER_DRIVER=opengl, llvmpipe on one thread); --keep: leave the reports in DIR; --app:
// another build of the game (a copy of an earlier one, to compare); --only: just that run
// ("Game", "GameScene", "Football", "Skate", "Calibration" or "Screens"), vsync off skipped.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/WindowRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A timed step of the input script.
struct Step {
    double at;
    json what;
};

// One run of the game: launch → menu → what `steps` do, for `seconds`. Each mode is entered from
// the menu in a run of its own (leaving a mode differs from mode to mode: a voice run's back key
// pauses it, a skate run's answers its advert first), and one run opens each menu screen.
struct Walk {
    std::string name;  // the scene it is for ("Game", ...), or "Screens"
    std::vector<Step> steps;
    std::map<std::string, double> screens;  // menu screen → when its button is pressed
    double seconds = 0;
};

// The start screen's three seconds, the loading screen, and the menu settles.
constexpr double kMenuAt = 7;

std::vector<Walk> walks() {
    std::vector<Walk> out;
    const std::pair<const char*, const char*> modes[] = {{"Game", "VoiceJumpPlay"},
                                                         {"GameScene", "VoiceRunnerPlay"},
                                                         {"Football", "FootballPlay"},
                                                         {"Skate", "SkatePlay"},
                                                         {"Calibration", "VoiceSettings"}};
    for (auto& [scene, button] : modes) {
        Walk w;
        w.name = scene;
        w.steps.push_back({kMenuAt, {{"press", button}}});
        // Into play: a new player's voice runs first offer the calibration (declined here);
        // football starts a match from its title screen.
        std::vector<const char*> then;
        if (w.name == "Game" || w.name == "GameScene") then = {"CalibrationOfferNo"};
        if (w.name == "Football") then = {"Play", "PlayBoard", "StartMatch", "PlayButton"};
        double t = kMenuAt + 1.5;
        for (const char* b : then) w.steps.push_back({t, {{"press", b}}}), t += 0.5;
        w.seconds = kMenuAt + 10.5;
        out.push_back(w);
    }
    Walk w;
    w.name = "Screens";
    double t = kMenuAt;
    // Each screen shut by its own close button, as a player shuts it.
    const std::pair<const char*, const char*> screens[] = {{"SkinsSlot", "Close"}, {"AvatarsSlot", "Close"},
                                                           {"ShopSlot", "Close"}, {"PassSlot", "Close"},
                                                           {"PromoSlot", "PromoClose"}};
    for (const auto& [slot, close] : screens) {
        w.screens[slot] = t;
        w.steps.push_back({t, {{"press", slot}}});
        w.steps.push_back({t + 2, {{"press", close}}});
        t += 3.5;
    }
    w.seconds = t;
    out.push_back(w);
    return out;
}

struct Pass {
    std::string name;
    std::string env;  // VAR=value ... for the game
};

std::string app = VOX_APP_PATH;

// One run of the game; the parsed report (null when the run failed).
json runOnce(const Pass& pass, const Walk& w, const fs::path& dir, int cpu, int index) {
    voxbench::WindowRun r;
    r.app = app;
    r.dir = dir;
    r.cpu = cpu;
    r.env = pass.env;
    r.name = std::to_string(index);
    for (auto& st : w.steps) {
        json step = st.what;
        step["at"] = st.at;
        r.steps.push_back(step);
    }
    r.seconds = w.seconds;
    return voxbench::runInWindow(r);
}

double at(std::vector<double> v, double fraction) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(fraction * double(v.size())))];
}

// Figures of one run, by name ("Game median", …).
std::map<std::string, double> figures(const json& r, const Walk& w) {
    std::map<std::string, double> out;
    const json& scenes = r["scenes"];
    double worstMenu = 0, worstLoading = 0;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const json& v = scenes[i];
        std::string name = v["scene"];
        std::vector<double> ms = v["frameMs"].get<std::vector<double>>();
        if (i == 0) out["first frame of the process"] = v["firstMs"];
        if (name == "Loading") worstLoading = std::max(worstLoading, at(ms, 1));
        // After the menu's first frame (which the loading screen's frames built).
        if (name == "Menu" && ms.size() > 1)
            worstMenu = std::max(worstMenu, at({ms.begin() + 1, ms.end()}, 1));
        if (name == "Menu" && w.name == "Screens") {
            // Each screen's first showing: the slowest frame of the half second after its press.
            // When each frame began, from its work and the visit's measured pace (frames paced
            // at 60 a second begin a little more than 1/60 s apart: the wait oversleeps).
            double estimated = 0;
            for (double f : ms) estimated += std::max(1.0 / 60, f / 1000);
            double fps = v["fps"];
            double k = fps > 0 && estimated > 0 ? double(ms.size()) / fps / estimated : 1;
            for (auto& [slot, pressed] : w.screens) {
                double t = v["startS"], worst = 0;
                for (double f : ms) {
                    if (t >= pressed && t < pressed + 0.5) worst = std::max(worst, f);
                    t += std::max(1.0 / 60, f / 1000) * k;
                }
                out["screen " + slot] = worst;
            }
        }
        if (name != w.name || out.count(name + " median")) continue;
        out[name + " median"] = at(ms, 0.5);
        out[name + " p99"] = at(ms, 0.99);
        out[name + " worst"] = at(ms, 1);
        out[name + " over 20 ms"] = double(v["over20ms"]);
        out[name + " fps"] = v["fps"];
        out[name + " first"] = v["firstMs"];
        if (v.contains("paintedScreens")) {
            out[name + " screens p99"] = v["paintedScreens"]["p99"];
            out[name + " screens worst"] = v["paintedScreens"]["worst"];
        }
        if (name == "Skate") out["Skate run end (advert)"] = at(ms, 1);
    }
    out["Loading frames, worst"] = worstLoading;
    out["Menu frames, worst"] = worstMenu;
    out["peak memory MiB"] = r["peakMemoryMiB"];
    return out;
}

std::string range(const std::vector<double>& v) {
    char buf[64];
    double lo = *std::min_element(v.begin(), v.end()), hi = *std::max_element(v.begin(), v.end());
    if (hi - lo < 0.05 * std::max(1.0, hi))
        std::snprintf(buf, sizeof buf, "%.1f", hi);
    else
        std::snprintf(buf, sizeof buf, "%.1f–%.1f", lo, hi);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    int cpu = voxbench::benchCpu();
    int runs = 1;
    bool opengl = false;
    std::string keep, only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--cpu" && i + 1 < argc)
            cpu = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--opengl")
            opengl = true;
        else if (a == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (a == "--app" && i + 1 < argc)
            app = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a.rfind("--benchmark", 0) != 0) {  // `make bench` passes none; others ignored
            std::fprintf(stderr, "usage: bench_window [--cpu N] [--runs R] [--opengl] [--keep DIR] [--app PATH] [--only RUN]\n");
            return 2;
        }
    }
    if (!voxbench::canRunInWindow()) {
        std::printf("bench_window: skipped (needs xvfb-run and taskset)\n");
        return 0;
    }
    fs::path dir = keep.empty() ? fs::temp_directory_path() / ("bench_window-" + std::to_string(getpid()))
                                : fs::path(keep);
    fs::create_directories(dir);
    std::vector<Walk> all = walks();
    if (!only.empty()) {
        std::erase_if(all, [&](const Walk& w) { return w.name != only; });
        if (all.empty()) {
            std::fprintf(stderr, "bench_window: no run called %s\n", only.c_str());
            return 2;
        }
    }
    voxbench::writeVoice((dir / "voice.wav").string());

    std::vector<Pass> passes = {{"vsync off", "SDL_RENDER_VSYNC=0"}, {"at vsync", ""}};
    if (!only.empty()) passes.erase(passes.begin());
    if (opengl) passes.push_back({"OpenGL forced", "SDL_RENDER_DRIVER=opengl LP_NUM_THREADS=0 SDL_RENDER_VSYNC=0"});
    double seconds = 0;
    for (const Walk& w : all) seconds += w.seconds;
    std::printf("bench_window: %d repeat(s) of %zu runs (%.0f s) a pass, pinned to core %d\n", runs,
                all.size(), seconds, cpu);
    int index = 0;
    // Figure → its values over the runs; the crossing figures and the peak from every run.
    std::map<std::string, std::map<std::string, std::vector<double>>> found;
    for (const Pass& pass : passes) {
        for (int r = 0; r < runs; ++r) {
            for (const Walk& w : all) {
                json report = runOnce(pass, w, dir, cpu, index++);
                if (report.is_null()) return 1;
                for (auto& [k, v] : figures(report, w)) found[pass.name][k].push_back(v);
            }
        }
    }
    auto row = [&](const std::string& pass, const std::string& label,
                   const std::vector<std::string>& keys, const char* unit) {
        std::string cells;
        for (const std::string& k : keys) {
            auto& m = found[pass];
            cells += (cells.empty() ? "" : " / ") + (m.count(k) ? range(m[k]) : std::string("–"));
        }
        std::printf("| %s | %s %s |\n", label.c_str(), cells.c_str(), unit);
    };
    const std::vector<std::string> modes = {"Game", "GameScene", "Football", "Skate", "Calibration"};
    auto keysOf = [&](const std::string& what) {
        std::vector<std::string> k;
        for (auto& m : modes) k.push_back(m + " " + what);
        return k;
    };
    std::printf("\n| what (Game / GameScene / Football / Skate / Calibration) | measured |\n|---|---|\n");
    for (const Pass& pass : passes) {
        if (pass.name == "at vsync") continue;
        row(pass.name, "window frame with present, " + pass.name + ", median", keysOf("median"), "ms");
        row(pass.name, "the same, p99", keysOf("p99"), "ms");
        row(pass.name, "the same, worst", keysOf("worst"), "ms");
    }
    row("vsync off", "screens of pixels painted a frame, p99", keysOf("screens p99"), "");
    row("vsync off", "the same, worst (a mode's first frame)", keysOf("screens worst"), "");
    row("at vsync", "at vsync, first 10 s of each mode: fps", keysOf("fps"), "fps");
    row("at vsync", "frames over 20 ms", keysOf("over 20 ms"), "");
    row("at vsync", "worst frame", keysOf("worst"), "ms");
    row("at vsync", "crossing scenes: first frame of the process / Loading worst / Menu worst",
        {"first frame of the process", "Loading frames, worst", "Menu frames, worst"}, "ms");
    row("at vsync", "each mode's first frame", keysOf("first"), "ms");
    row("at vsync", "first showing of a menu screen: Skins / Avatars / Shop / Pass / Promo",
        {"screen SkinsSlot", "screen AvatarsSlot", "screen ShopSlot", "screen PassSlot",
         "screen PromoSlot"},
        "ms");
    row("at vsync", "the frame where a skate run ends (its advert; worst of the Skate visit)",
        {"Skate run end (advert)"}, "ms");
    for (const Pass& pass : passes) row(pass.name, "peak memory, " + pass.name, {"peak memory MiB"}, "MiB");
    if (keep.empty()) fs::remove_all(dir);
    return 0;
}
