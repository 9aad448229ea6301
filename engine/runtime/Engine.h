// The engine: the world, time, content, scenes and subsystem modules, and the frame in the order
// every part of the game relies on.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Module.h"
#include "engine/core/World.h"

namespace vox {

class Content;
class SceneManager;

struct EngineConfig {
    bool headless = true;
    double headlessFrameTime = 1.0 / 60.0;  // fixed frame time, so a run repeats bit for bit
    uint64_t seed = 1;
    // The game's own content (found by the caller: beside the executable, in the install
    // prefix, or the source tree in tests); fonts and sprites come from here when `contentDir`
    // has none.
    std::string shippedContentDir;
    std::string contentDir;  // scenes, templates and settings; empty: the shipped content
    std::string dataDir;     // the player's data folder, chosen by the caller (see DataFolder.h)
    // Make what takes longer than a frame (music, sprite pictures) ahead, on threads of their
    // own, so that no frame waits for it. Tests that never play the scene's music leave it off.
    bool prepareAhead = true;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    World& world() { return *world_; }
    Time& time() { return world_->time(); }
    Content& content() { return *content_; }
    SceneManager& scenes() { return *scenes_; }
    const std::string& dataDir() const { return dataDir_; }

    template <class M>
    M* module() const {
        auto it = moduleIndex_.find(typeid(M));
        return it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second);
    }
    template <class M>
    M* addModule(std::unique_ptr<M> m) {
        M* raw = m.get();
        moduleIndex_[typeid(M)] = raw;
        modules_.push_back(std::move(m));
        return raw;
    }
    const std::vector<std::unique_ptr<Module>>& modules() const { return modules_; }

    // What the game keeps for the whole run of the app (a balance every scene shares, a counter
    // that survives scene loads, a table read once): one T per engine, made at its first use and
    // destroyed with the engine, after the objects and before the modules, newest first, so a
    // new engine in the same process starts clean. T must be default-constructible; its
    // destructor is the place to save what must outlive the run.
    template <class T>
    T& appState() {
        auto it = stateIndex_.find(typeid(T));
        if (it != stateIndex_.end()) return *static_cast<T*>(it->second);
        auto slot = std::make_unique<StateSlot<T>>(typeid(T));
        T* raw = &slot->value;
        states_.push_back(std::move(slot));
        stateIndex_[typeid(T)] = raw;
        return *raw;
    }

    // One frame of `realDelta` seconds of clock time (headless runs pass the fixed frame time).
    void frame(double realDelta);
    void frame() { frame(config_.headlessFrameTime); }
    void runFrames(int n);
    void runSeconds(double s);

    // Holds the game while a platform view covers it (a full-screen advert, the achievements
    // list), as a phone does when such a view comes to the front: held frames run only the
    // modules' frameBegin and frameEnd (input, audio, drawing), the destroys and a scene load
    // already asked for. No behaviour, physics step, routine or delayed call runs, and game
    // time stands still.
    void setHeld(bool on) { held_ = on; }
    bool held() const { return held_; }

    // True from a frame's start until its scene-load point (see SceneManager.h): game code may be
    // running, so nothing may tear the world down.
    bool inFrame() const { return inFrame_; }

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

  private:
    struct StateSlotBase {
        explicit StateSlotBase(std::type_index t) : type(t) {}
        virtual ~StateSlotBase() = default;
        std::type_index type;
    };
    template <class T>
    struct StateSlot final : StateSlotBase {
        explicit StateSlot(std::type_index t) : StateSlotBase(t) {}
        T value{};
    };
    void dropAppState();

    EngineConfig config_;
    std::string dataDir_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::unordered_map<std::type_index, Module*> moduleIndex_;
    std::vector<std::unique_ptr<StateSlotBase>> states_;
    std::unordered_map<std::type_index, void*> stateIndex_;
    void heldFrame();
    bool quit_ = false;
    bool held_ = false;
    bool inFrame_ = false;
};

}  // namespace vox
