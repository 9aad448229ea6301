// The test harness.
#include "engine/testing/Harness.h"
#include <cmath>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Modules.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/Microphones.h"
#include "engine/runtime/SceneManager.h"

namespace vox::testing {

// Builds a headless engine on a data folder, steps it, and searches the log it leaves behind. The
// constructor settles the folder once and makeEngine puts each engine on it, so a restart finds
// the files the previous engine left. Captured log lines live outside the engine and makeEngine
// does not clear them, so counts run on across a restart.
std::string makeTempFolder(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    return made ? std::string(made) : tmpl;
}

Harness::Harness(HarnessOptions opts) : opts_(std::move(opts)) {
    log::setEchoLevel(opts_.quiet ? LogLevel::Warning : LogLevel::Info);
    // The capture is shared, so lines logged before this harness would otherwise be counted as its
    // own.
    log::clearCaptured();
    if (opts_.dataDir.empty()) {
        dataDir_ = makeTempFolder();
        ownsDataDir_ = true;
    } else {
        dataDir_ = opts_.dataDir;
    }
    registerEngineTypes();
    makeEngine();
}

Harness::~Harness() {
    // The engine must go before its folder does; left to member destruction, it would outlive the
    // files removed below.
    engine_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Harness::makeEngine() {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = opts_.seed;
    // The harness runs in the build tree, on the game's content as it is in the source tree.
    cfg.shippedContentDir = VOX_CONTENT_DIR;
    cfg.contentDir = opts_.contentDir;
    cfg.dataDir = dataDir_;
    cfg.prepareAhead = opts_.prepareAhead;
    // Assignment alone would construct the new engine while the old one still held the same data
    // folder.
    engine_.reset();
    engine_ = std::make_unique<Engine>(cfg);
    installEngineModules(*engine_, opts_.options);
    if (auto* audio = engine_->module<AudioModule>())
        audio->microphones().setSystemDevices(opts_.systemMicrophones);
}

void Harness::restart() {
    makeEngine();
}

std::optional<LoadError> Harness::loadScene(const std::string& name) {
    return engine_->scenes().loadNow(name).failure();
}

bool Harness::stepUntil(const std::function<bool()>& done, double maxSeconds) {
    // Rounded, so a quotient such as 5.9999 still gives 6 frames.
    int frames = int(std::lround(maxSeconds / engine_->config().headlessFrameTime));
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        engine_->frame();
    }
    // The last frame may have met the condition; with zero frames this is the only check.
    return done();
}

std::vector<std::string> Harness::logLines(LogLevel atLeast) const {
    std::vector<std::string> out;
    for (auto& l : log::captured())
        if (l.level >= atLeast) out.push_back(l.text);
    return out;
}

bool Harness::logged(const std::string& substring, LogLevel atLeast) const {
    return countLogged(substring, atLeast) > 0;
}

int Harness::countLogged(const std::string& substring, LogLevel atLeast) const {
    int n = 0;
    for (auto& l : log::captured())
        if (l.level >= atLeast && l.text.find(substring) != std::string::npos) ++n;
    return n;
}

}  // namespace vox::testing
