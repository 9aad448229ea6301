// What the back key can do on a screen: close a panel, resume a paused run, pause a running one.
// Behaviours that have such a step take this interface as well; the back key asks every active one
// what it would close and lets the topmost act (the phone convention: back closes what is on top).
#pragma once

#include <vector>

namespace vox {
class Object;
class World;
}  // namespace vox

namespace game {

class BackStep {
  public:
    virtual ~BackStep() = default;
    // The object the step would close or act on (a panel; the behaviour's own object for pausing
    // a running mode), or nothing when the back key has nothing to do here now.
    virtual vox::Object* backTarget() = 0;
    virtual void back() = 0;
};

namespace backkey {

// Where an object draws: later ranks lie on top. World objects rank under every UI object.
std::vector<int> drawRank(const vox::Object& o);

// Whether the object is part of the UI (a panel), not of the world (a mode's character).
bool onCanvas(const vox::Object& o);

// The step whose target lies on top, or nothing.
BackStep* topmost(const vox::World& world);

}  // namespace backkey

}  // namespace game
