// Scene loads, synchronous and asynchronous.
#include "engine/runtime/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneLoader.h"

namespace vox {

// Scene requests are checked against the index and the disk when made, then noted, and endFrame
// carries them out: a noted direct load first, otherwise one step of the asynchronous load. Both
// ways drive a SceneLoader and meet in enter, the one place here that clears the old world. A load
// that fails while reading or building therefore leaves the running scene in place and its error
// in lastError_. Async holds what an asynchronous load carries from one frame to the next.
struct SceneManager::Async {
    enum class Stage { Read, Parse, Build, Enter } stage = Stage::Read;
    // Shared with the caller of loadAsync, who can still read the outcome after this struct is
    // gone.
    std::shared_ptr<AsyncLoad> state;
    std::string text;
    std::shared_ptr<const nlohmann::json> doc;
    std::unique_ptr<SceneLoader> loader;
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

bool SceneManager::exists(const std::string& name) const { return whyMissing(name).empty(); }

// A scene is there when the index lists it and its file is on disk: a mode whose scene is still
// to come is listed in the index already, and asking for it must not tear down the running one.
std::string SceneManager::whyMissing(const std::string& name) const {
    const Content& c = engine_.content();
    if (c.sceneBuildIndex(name) < 0) return "'" + name + "' is not in content/scenes/index.json";
    std::string rel = "scenes/" + name + ".json";
    // With an error code the query does not throw; a file that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(c.path(rel), ec))
        return "'" + name + "' has no file " + c.displayPath(rel);
    return {};
}

int SceneManager::activeIndex() const { return engine_.content().sceneBuildIndex(active_); }

bool SceneManager::load(const std::string& name) {
    if (std::string why = whyMissing(name); !why.empty()) {
        log::error("scene not found: " + why);
        return false;
    }
    pending_ = name;
    return true;
}

bool SceneManager::load(int buildIndex) {
    auto& idx = engine_.content().sceneIndex();
    if (buildIndex < 0 || size_t(buildIndex) >= idx.size()) {
        log::error("scene not found: there is no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // Goes through the name overload, so a listed scene without a file is refused here too.
    return load(idx[size_t(buildIndex)]);
}

// Before the first scene has been entered there is nothing to reload, and the answer is false
// without an error line.
bool SceneManager::reload() { return active_.empty() ? false : load(active_); }

Status SceneManager::enter(SceneLoader& loader, const std::string& name) {
    // Must stay ahead of the clearing below: after a failed build the old scene simply goes on.
    if (loader.error()) {
        lastError_ = loader.error();
        log::error(loader.error()->text());
        return loader.error();
    }
    World& w = engine_.world();
    // Makes loadNow note a request instead of loading inside this load, also outside a frame,
    // where inFrame() does not hold it back.
    entering_ = true;
    for (auto& m : engine_.modules()) m->sceneUnloading(engine_);
    w.clearForSceneLoad();
    // Set before the roots enter, so code run on entry reads the new scene's name.
    active_ = name;
    lastError_.reset();
    // Every scene runs its physics at its own rate, or at the engine's.
    Time& t = engine_.time();
    // A rate of 50 gives a step of 0.02 s; zero or less takes the engine's step.
    t.fixedDelta = loader.physicsRate() > 0 ? 1.0 / loader.physicsRate() : Time::kFixedStep;
    // Carries over at most one new step: 0.05 s left with a step of 0.02 s is cut to 0.02 s.
    t.accumulator = std::min(t.accumulator, t.fixedDelta);
    w.enterStaged(loader.roots());
    loader.markEntered();
    log::info("Loaded scene " + name);
    for (auto& m : engine_.modules()) m->sceneEntered(engine_);
    entering_ = false;
    return {};
}

Status SceneManager::loadNow(const std::string& name) {
    if (engine_.inFrame() || entering_) {
        // Game code is running: tearing the world down now would destroy it under its feet.
        if (std::string why = whyMissing(name); !why.empty()) {
            LoadError e{"content/scenes/index.json", "", "scene not found: " + why};
            log::error(e.text());
            return e;
        }
        pending_ = name;
        // Success means only that the load was noted; how it went shows later in lastError().
        return {};
    }
    return loadImmediately(name);
}

Status SceneManager::loadImmediately(const std::string& name) {
    if (std::string why = whyMissing(name); !why.empty()) {
        LoadError e{"content/scenes/index.json", "", "scene not found: " + why};
        log::error(e.text());
        lastError_ = e;
        return e;
    }
    std::string rel = "scenes/" + name + ".json";
    JsonDoc read = engine_.content().readJson(rel);
    if (!read) {
        log::error(read.error().text());
        lastError_ = read.error();
        return read.error();
    }
    std::shared_ptr<const nlohmann::json> doc = *read;
    SceneLoader loader(engine_.world(), engine_.content());
    // If begin fails the loop is skipped, and enter reports the loader's error.
    if (loader.begin(rel, doc))
        while (!loader.step(1 << 20)) {
        }
    return enter(loader, name);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& name) {
    auto state = std::make_shared<AsyncLoad>();
    state->scene_ = name;
    if (std::string why = whyMissing(name); !why.empty()) {
        log::error("scene not found: " + why);
        state->failed_ = true;
        return state;
    }
    // Replaces an asynchronous load in progress. An unknown name has returned above, so it leaves
    // that load running.
    async_ = std::make_unique<Async>();
    async_->state = state;
    return state;
}

void SceneManager::stepAsync() {
    Async& a = *async_;
    AsyncLoad& s = *a.state;
    std::string rel = "scenes/" + s.scene_ + ".json";
    // The order matters: e may belong to the loader that async_ owns, and the reset destroys it.
    // Neither a nor e may be used afterwards, so each case returns at once.
    auto failWith = [&](const LoadError& e) {
        log::error(e.text());
        lastError_ = e;
        s.failed_ = true;
        async_.reset();
    };
    switch (a.stage) {
        case Async::Stage::Read: {
            JsonDoc read = engine_.content().readJson(rel);  // reading and parsing together
            if (!read) return failWith(read.error());
            a.doc = *read;
            s.progress_ = 0.2f;
            a.stage = Async::Stage::Parse;
            return;
        }
        case Async::Stage::Parse:
            a.loader = std::make_unique<SceneLoader>(engine_.world(), engine_.content());
            if (!a.loader->begin(rel, a.doc)) return failWith(*a.loader->error());
            s.progress_ = 0.25f;
            a.stage = Async::Stage::Build;
            return;
        case Async::Stage::Build:
            if (a.loader->step(asyncPerFrame_)) {
                if (a.loader->error()) return failWith(*a.loader->error());
                a.stage = Async::Stage::Enter;
                s.progress_ = 0.9f;
            } else {
                // Maps the built fraction onto 0.25 to 0.9: half built shows 0.25 + 0.65 * 0.5 =
                // 0.575.
                s.progress_ = 0.25f + 0.65f * a.loader->fraction();
            }
            return;
        case Async::Stage::Enter: {
            // State and loader are taken out and async_ is emptied before entering, so a loadAsync
            // call made by code run on entry starts a fresh load that nothing here wipes out.
            auto state = a.state;
            auto loader = std::move(a.loader);
            async_.reset();
            enter(*loader, state->scene_);
            state->progress_ = 1.0f;
            state->done_ = true;
            return;
        }
    }
}

void SceneManager::endFrame() {
    if (pending_) {
        std::string name = *pending_;
        // Cleared before the load, so a request made while the scene enters is kept for the next
        // endFrame.
        pending_.reset();
        async_.reset();  // a direct load wins over one in progress
        loadImmediately(name);
        return;
    }
    if (async_) stepAsync();
}

}  // namespace vox
