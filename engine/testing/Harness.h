// The harness tests and benchmarks drive the engine with: a temporary data folder, a headless
// engine with the shipped content, scene loads by name, frames and seconds, objects by name and
// the log. Subsystems add their own drivers (buttons, keys, microphones) beside this one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/LoadError.h"

namespace vox::testing {

struct HarnessOptions {
    uint64_t seed = 1;
    std::string contentDir;  // empty: the shipped content
    std::string dataDir;     // empty: a fresh temporary folder, removed afterwards
    bool quiet = true;       // keep info lines off stderr
    // The machine's own capture devices. Off, a test hears only the microphones it adds (see
    // MicrophoneRig), so every run is the same on every machine.
    bool systemMicrophones = false;
    Options options;  // as if given on the command line
    // The game's own making of sounds and pictures ahead on other threads (see EngineConfig);
    // off, they are made on first use, which costs a test nothing it does not use.
    bool prepareAhead = false;
};

class Harness {
  public:
    explicit Harness(HarnessOptions opts = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    Time& time() { return engine_->time(); }
    const std::string& dataDir() const { return dataDir_; }

    // Loads a scene at once; the error when it could not be entered.
    std::optional<LoadError> loadScene(const std::string& name);
    void step(int frames = 1) { engine_->runFrames(frames); }
    void stepSeconds(double seconds) { engine_->runSeconds(seconds); }
    // Steps until `done` holds or `maxSeconds` of frames have run; whether it held.
    bool stepUntil(const std::function<bool()>& done, double maxSeconds);

    Object* find(const std::string& name) const { return engine_->world().find(name); }
    Object* findAny(const std::string& name) const { return engine_->world().findAny(name); }
    template <class T>
    T* component(const std::string& objectName) const {
        Object* o = findAny(objectName);
        return o ? o->get<T>() : nullptr;
    }

    // Log lines since the harness started (or the last clearLog).
    std::vector<std::string> logLines(LogLevel atLeast = LogLevel::Info) const;
    bool logged(const std::string& substring, LogLevel atLeast = LogLevel::Info) const;
    int countLogged(const std::string& substring, LogLevel atLeast = LogLevel::Info) const;
    void clearLog() { log::clearCaptured(); }

    // Throws the engine away and makes a new one on the same data folder (a restart of the app).
    void restart();

  private:
    void makeEngine();
    HarnessOptions opts_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<Engine> engine_;
};

// A fresh temporary folder (removed by the caller).
std::string makeTempFolder(const std::string& prefix = "voxarcade-test");

}  // namespace vox::testing
