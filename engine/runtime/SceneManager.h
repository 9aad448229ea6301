// Loading scenes: by name, by build index, the active one again, and asynchronously with a true
// progress figure. A load replaces every object except the survivors.
//
// When a load happens. A scene load tears down the world: every object, behaviour, routine and
// delayed call of the old scene goes. So it happens at exactly one point of the frame, after
// everything that runs game code (starts, fixed steps and contacts, widget events, per-frame
// calls, delayed calls and routines) and after the frame's destroys, and before audio and
// drawing. A load asked for at any earlier point of the frame — from a routine, a delayed call, a
// widget event, a contact, a behaviour's start or while a scene is being entered — is only noted
// then, so the code that asked keeps running to its end (a routine to its next wait) on a world
// that is still whole. The last load asked for in a frame wins; a direct load also ends an
// asynchronous one in progress. Outside a frame (the command line's first scene, a test's
// harness) `loadNow` loads at once.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/LoadError.h"

namespace vox {

class Engine;
class SceneLoader;

// The state of an asynchronous load, shared with whoever asked for it.
class AsyncLoad {
public:
    // 0 … 0.9 while reading, parsing and building; 1 once the scene has been entered.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& scene() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Asks for a load at the end of this frame. False (and an error line) for an unknown scene.
    bool load(const std::string& name);
    bool load(int buildIndex);
    bool reload();
    std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);

    // Loads at once when called outside a frame (the harness and the command line start this
    // way). Called during a frame it is the same as load(): the load waits for the frame's end.
    Status loadNow(const std::string& name);

    const std::string& activeName() const { return active_; }
    int activeIndex() const;
    // Listed in the scene index and its file is there.
    bool exists(const std::string& name) const;
    const std::optional<LoadError>& lastError() const { return lastError_; }
    // Objects built per frame by an asynchronous load.
    void setAsyncObjectsPerFrame(int n) { asyncPerFrame_ = n; }

    // Called by the engine at the end of each frame.
    void endFrame();

private:
    struct Async;
    Status enter(SceneLoader& loader, const std::string& name);
    Status loadImmediately(const std::string& name);
    // True while a scene is being entered (its behaviours' on-creation calls may ask for loads).
    bool entering_ = false;
    void stepAsync();
    // Empty when the scene can be loaded; else what is missing, for the log line.
    std::string whyMissing(const std::string& name) const;

    Engine& engine_;
    std::string active_;
    std::optional<std::string> pending_;
    std::unique_ptr<Async> async_;
    std::optional<LoadError> lastError_;
    int asyncPerFrame_ = 8;
};

}  // namespace vox
