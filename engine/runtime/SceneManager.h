// Loading scenes: by name, by build index, the active one again, and asynchronously with a true
// progress figure. A load replaces every object except the survivors and happens at the end of
// the frame in which it was asked for.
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

    // Loads at once (the harness and the command line start this way).
    std::optional<LoadError> loadNow(const std::string& name);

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
    std::optional<LoadError> enter(SceneLoader& loader, const std::string& name);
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
