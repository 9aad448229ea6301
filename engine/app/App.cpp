// The program's main loop: headless at a fixed frame time, or in a window when rendering is in.
#include "engine/app/App.h"

#include <chrono>
#include <cmath>
#include <optional>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>
#include <iostream>
#include <random>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/app/FrameReport.h"
#include "engine/runtime/Engine.h"
#include "engine/app/Modules.h"
#include "engine/app/WindowLoop.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/render/SpriteExport.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Content.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/LeaderboardDump.h"

namespace vox {

static std::string watchValue(Engine& engine, const std::string& what) {
    World& w = engine.world();
    auto dot = what.find('.');
    std::string objName = what.substr(0, dot);
    Object* o = w.findAny(objName);
    if (!o) return "null";
    if (dot == std::string::npos) {
        Vec3 p = o->position();
        nlohmann::json j = {{"position", {p.x, p.y, p.z}}, {"active", o->activeInHierarchy()}};
        return j.dump();
    }
    std::string rest = what.substr(dot + 1);
    auto dot2 = rest.find('.');
    if (dot2 == std::string::npos) return "null";
    Component* c = o->getByTypeName(rest.substr(0, dot2));
    std::string text;
    if (!c || !readFieldText(*c, rest.substr(dot2 + 1), text)) return "null";
    return text;
}

// --render-sprite: the sprites of the content folder (the shipped ones when it has none) drawn
// into PNG files, without an engine, a window or a data folder.
static int renderSprites(const Options& options, const std::string& shipped) {
    std::string file = shipped + "/sprites.json";
    std::error_code ec;
    if (!options.contentDir.empty() &&
        std::filesystem::is_regular_file(options.contentDir + "/sprites.json", ec))
        file = options.contentDir + "/sprites.json";
    SpriteLibrary sprites;
    if (Status loaded = sprites.loadFile(file, "content/sprites.json"); !loaded) {
        std::fprintf(stderr, "voxarcade: %s\n", loaded.error().text().c_str());
        return 2;
    }
    for (const std::string& request : options.extra.at("--render-sprite")) {
        Result<SpriteExport> what = parseSpriteExport(request);
        Status done = what ? exportSprite(sprites, *what) : what.status();
        if (!done) {
            std::fprintf(stderr, "voxarcade: --render-sprite %s\n", done.message().c_str());
            return 2;
        }
    }
    return 0;
}

// One game per data folder: a second copy says so and ends. `--dump-store` and `--list-mics` only
// read, so they may run beside a game that is running. False when this copy must end.
static bool lockDataFolder(const std::string& dir, bool window,
                           std::unique_ptr<DataFolderLock>& lock) {
    ensureFolder(dir);
    DataFolderLock::Attempt attempt = DataFolderLock::take(dir);
    lock = std::move(attempt.lock);
    switch (attempt.outcome) {
        case DataFolderLock::Outcome::Taken:
            return true;
        case DataFolderLock::Outcome::Unlocked:
            // Nothing can be written there either, so two copies cannot undo each other's work.
            std::fprintf(stderr, "voxarcade: cannot lock the data folder (%s); playing on\n",
                         attempt.status.message().c_str());
            return true;
        case DataFolderLock::Outcome::Held:
            break;
    }
    const std::string line = "the data folder " + dir +
                             " is in use by another copy of the game; close that one first";
    std::fprintf(stderr, "voxarcade: %s\n", line.c_str());
    if (window)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Vox Arcade", line.c_str(), nullptr);
    return false;
}

void printWatches(Engine& engine, const Options& options) {
    for (auto& what : options.watch) std::cout << what << " = " << watchValue(engine, what) << "\n";
    std::cout.flush();
}

int runApp(int argc, const char* const* argv, const AppHooks& hooks) {
    registerEngineOptions();
    Options options;
    if (Status parsed = parseCommandLine(argc, argv, options); !parsed) {
        std::fprintf(stderr, "voxarcade: %s\n", parsed.message().c_str());
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "voxarcade " << VOX_VERSION << "\n";
        return 0;
    }
    if (!options.contentDir.empty()) {
        std::error_code ec;
        const auto type = std::filesystem::status(options.contentDir, ec).type();
        if (type != std::filesystem::file_type::directory) {
            std::fprintf(stderr, "voxarcade: --content-dir %s: %s\n", options.contentDir.c_str(),
                         type == std::filesystem::file_type::not_found ? "no such folder"
                                                                       : "is not a folder");
            return 2;
        }
    }
    // The game's own content, wherever it was installed, moved or unpacked to.
    const std::vector<std::string> looked = shippedContentCandidates();
    const std::string shipped = firstContentFolder(looked);
    if (shipped.empty() && options.contentDir.empty()) {
        std::string where;
        for (const std::string& dir : looked) where += (where.empty() ? "" : ", ") + dir;
        std::fprintf(stderr,
                     "voxarcade: the game's content was not found (looked in %s); install the "
                     "game again, or pass --content-dir DIR\n",
                     where.c_str());
        return 2;
    }
    if (options.has("--render-sprite")) return renderSprites(options, shipped);
    registerEngineTypes();
    if (hooks.registerTypes) hooks.registerTypes();

    bool window = !options.headless;
    if (window && !windowAvailable()) {
        std::fprintf(stderr,
                     "voxarcade: no display to open a window on. Run it on a desktop, under xvfb-run, "
                     "or with --headless (for example: voxarcade --headless --seconds 5).\n");
        return 3;
    }
    EngineConfig config;
    config.headless = !window;
    // Headless runs repeat exactly; a player's run draws its own seed, so that (for example)
    // every first launch does not get the same player name.
    config.seed = options.seedGiven || !window ? options.seed : std::random_device{}();
    config.dataDir = options.dataDir.empty() ? defaultDataFolder() : options.dataDir;
    config.shippedContentDir = shipped;
    config.contentDir = options.contentDir;
    std::unique_ptr<DataFolderLock> folderLock;
    const bool onlyLooks = options.has("--dump-store") || options.has("--list-mics");
    if (!onlyLooks && !lockDataFolder(config.dataDir, window, folderLock))
        return 4;
    Engine engine(config);
    if (!installEngineModules(engine, options)) return 2;
    if (std::string missing = missingEssentials(engine); !missing.empty()) {
        std::fprintf(stderr, "voxarcade: cannot start: %s\n", missing.c_str());
        return 2;
    }
    if (hooks.afterStart) hooks.afterStart(engine, options);
    if (options.has("--dump-leaderboards")) return dumpLeaderboards(engine, std::cout, std::cerr);
    if (hooks.beforeScene) {
        int code = hooks.beforeScene(engine, options);
        if (code >= 0) return code;
    }
    // A module that has already asked to quit handled an option that only prints (--list-mics).
    if (engine.quitRequested()) return 0;
    if (engine.content().settingsError()) return 2;

    std::string scene = options.scene;
    if (scene.empty() && !engine.content().sceneIndex().empty()) scene = engine.content().sceneIndex().front();
    if (scene.empty()) {
        std::fprintf(stderr, "voxarcade: content/scenes/index.json lists no scenes\n");
        return 2;
    }
    // The scene manager has said what is wrong, in one line naming the file and the pointer.
    if (!engine.scenes().loadNow(scene)) return 2;

    std::optional<FrameReport> report;
    if (options.has("--frame-report")) report.emplace();
    if (window) {
        if (int code = runWindowLoop(engine, options, report ? &*report : nullptr); code != 0)
            return code;
    } else {
        int frames = options.frames >= 0 ? options.frames
                     : options.seconds >= 0 ? int(std::lround(options.seconds / config.headlessFrameTime))
                                            : 300;
        using Clock = std::chrono::steady_clock;
        for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
            auto t0 = Clock::now();
            engine.frame();
            if (report)
                report->add(engine.scenes().activeName(),
                            std::chrono::duration<double, std::milli>(Clock::now() - t0).count(),
                            0, i * config.headlessFrameTime);
        }
    }
    // End-of-run outputs (the screenshot, the frame report); one that cannot be written fails
    // the run.
    bool outputs = true;
    for (auto& m : engine.modules()) outputs = m->runEnded(engine) && outputs;
    if (report) {
        if (Status written = report->write(options.value("--frame-report")); !written) {
            std::fprintf(stderr, "voxarcade: --frame-report %s\n", written.message().c_str());
            outputs = false;
        }
    }
    printWatches(engine, options);
    return outputs ? 0 : 1;
}

}  // namespace vox
