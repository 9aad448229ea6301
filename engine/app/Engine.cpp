// The frame, in the order every behaviour relies on.
#include <cmath>
#include "engine/app/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"

namespace vox {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    g_engine = this;
    random().seed(config_.seed);
    dataDir_ = config_.dataDir.empty() ? defaultDataFolder() : config_.dataDir;
    ensureFolder(dataDir_);
    world_ = std::make_unique<World>();
    content_ = std::make_unique<Content>(config_.contentDir.empty() ? std::string(VOX_CONTENT_DIR)
                                                                    : config_.contentDir);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Objects go before the modules that serve them (bodies before the physics world).
    scenes_.reset();
    world_.reset();
    // Modules go newest first, each leaving the index before it goes: a module may still reach
    // an earlier one as it goes (the widgets take their pass back from the renderer), never a
    // freed one.
    while (!modules_.empty()) {
        Module* m = modules_.back().get();
        std::erase_if(moduleIndex_, [m](const auto& entry) { return entry.second == m; });
        modules_.pop_back();
    }
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::current() { return *g_engine; }
Engine* Engine::currentOrNull() { return g_engine; }

void Engine::frame(double realDelta) {
    Time& t = world_->time();
    t.unscaledDelta = std::clamp(realDelta, 0.0, t.maxDelta);
    if (held_) {
        heldFrame();
        return;
    }
    t.delta = t.unscaledDelta * t.timeScale;
    t.time += t.delta;
    t.unscaledTime += t.unscaledDelta;
    ++t.frameCount;

    // 1. Input.
    for (auto& m : modules_) m->frameBegin(*this);
    // 2. Before the first frame.
    world_->runStarts();
    // 3. Fixed steps from the accumulator of scaled time.
    t.accumulator += t.unscaledDelta * t.timeScale;
    t.fixedStepsThisFrame = 0;
    while (t.accumulator + 1e-9 >= t.fixedDelta && t.fixedStepsThisFrame < Time::kMaxFixedStepsPerFrame) {
        t.inFixedStep = true;
        world_->runFixedStep();
        for (auto& m : modules_) m->fixedStep(*this);
        t.inFixedStep = false;
        t.accumulator -= t.fixedDelta;
        t.fixedTime += t.fixedDelta;
        ++t.fixedStepsThisFrame;
    }
    if (t.fixedStepsThisFrame == Time::kMaxFixedStepsPerFrame) t.accumulator = std::min(t.accumulator, t.fixedDelta);
    // 4. Every frame (at time scale 0 too).
    for (auto& m : modules_) m->beforeFrame(*this);
    world_->runFrame();
    for (auto& m : modules_) m->afterFrame(*this);
    world_->runLateFrame();
    // 5. Delayed calls and routines.
    world_->runScheduled();
    // 6. Destroys, then a scene load if one was asked for.
    world_->endFrame();
    scenes_->endFrame();
    // 7. Audio and render.
    for (auto& m : modules_) m->frameEnd(*this);
}

void Engine::heldFrame() {
    Time& t = world_->time();
    t.delta = 0;
    t.unscaledTime += t.unscaledDelta;
    ++t.frameCount;
    for (auto& m : modules_) m->frameBegin(*this);
    world_->endFrame();
    scenes_->endFrame();
    for (auto& m : modules_) m->frameEnd(*this);
}

void Engine::runFrames(int n) {
    for (int i = 0; i < n && !quit_; ++i) frame();
}

void Engine::runSeconds(double s) {
    int n = int(std::lround(s / config_.headlessFrameTime));
    runFrames(n);
}

}  // namespace vox
