// The frame, in the order every behaviour relies on.
#include "engine/runtime/Engine.h"

#include <cmath>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Content.h"
#include "engine/runtime/SceneManager.h"

namespace vox {

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    random().seed(config_.seed);
    // The caller picks the folder (the platform's per-user one, or a test's); an empty one is the
    // working directory's, so nothing is ever written to the root.
    dataDir_ = config_.dataDir.empty() ? std::string("voxarcade-data") : config_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    world_ = std::make_unique<World>(*this);
    content_ = std::make_unique<Content>(
        config_.contentDir.empty() ? config_.shippedContentDir : config_.contentDir,
        config_.shippedContentDir);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Objects go before the modules that serve them (bodies before the physics world).
    scenes_.reset();
    world_.reset();
    dropAppState();
    // Modules go newest first, each leaving the index before it goes: a module may still reach
    // an earlier one as it goes (the widgets take their pass back from the renderer), never a
    // freed one.
    while (!modules_.empty()) {
        Module* m = modules_.back().get();
        std::erase_if(moduleIndex_, [m](const auto& entry) { return entry.second == m; });
        modules_.pop_back();
    }
}

void Engine::dropAppState() {
    // Newest first, each leaving the index before it goes: a state that uses an older one as it
    // goes still finds it; one that asks for a state already gone gets a fresh one, never a
    // freed one.
    while (!states_.empty()) {
        stateIndex_.erase(states_.back()->type);
        std::unique_ptr<StateSlotBase> last = std::move(states_.back());
        states_.pop_back();
        last.reset();
    }
}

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

    inFrame_ = true;
    // 1. Input.
    for (auto& m : modules_) m->frameBegin(*this);
    // 2. Before the first frame.
    world_->runStarts();
    // The figures this frame's input gives (the voice level), before anything acts on them.
    world_->runEarlyFrame();
    // 3. Fixed steps from the accumulator of scaled time.
    t.accumulator += t.unscaledDelta * t.timeScale;
    t.fixedStepsThisFrame = 0;
    const double early = 1e-9 + t.stepSlack * t.fixedDelta;
    while (t.accumulator + early >= t.fixedDelta &&
           t.fixedStepsThisFrame < Time::kMaxFixedStepsPerFrame) {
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
    // What this frame made active (a screen a press opened) catches up before it is drawn.
    world_->runLateStarts();
    // 5. Delayed calls and routines.
    world_->runScheduled();
    // 6. Destroys, then a scene load if one was asked for: the frame's one load point.
    world_->endFrame();
    inFrame_ = false;
    scenes_->endFrame();
    // 7. Audio and render.
    for (auto& m : modules_) m->frameEnd(*this);
}

void Engine::heldFrame() {
    Time& t = world_->time();
    t.delta = 0;
    t.unscaledTime += t.unscaledDelta;
    ++t.frameCount;
    inFrame_ = true;
    for (auto& m : modules_) m->frameBegin(*this);
    world_->endFrame();
    inFrame_ = false;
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
