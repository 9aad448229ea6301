// What the physics tests share: the little content folder beside them, a behaviour that writes
// down every contact it hears, and exact fixed steps.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/testing/Harness.h"

namespace vox::testing {

inline std::string physicsContent() {
    return (std::filesystem::path(VOX_CONTENT_DIR).parent_path() / "tests/engine/physics/content")
        .string();
}

// Notes "collision begin Ground", "trigger end Score"… as the events arrive.
class ContactLog : public Component {
  public:
    std::vector<std::string> lines;
    void onCollisionBegin(const Contact& c) override {
        lines.push_back("collision begin " + c.otherTag);
    }
    void onCollisionEnd(const Contact& c) override {
        lines.push_back("collision end " + c.otherTag);
    }
    void onTriggerBegin(const Contact& c) override {
        lines.push_back("trigger begin " + c.otherTag);
    }
    void onTriggerEnd(const Contact& c) override { lines.push_back("trigger end " + c.otherTag); }
    int count(const std::string& line) const {
        return int(std::count(lines.begin(), lines.end(), line));
    }
};

inline void registerPhysicsTestTypes() {
    TypeRegistry::instance().add<ContactLog>("ContactLog");
}

inline HarnessOptions physicsHarness() {
    registerPhysicsTestTypes();
    HarnessOptions o;
    o.contentDir = physicsContent();
    return o;
}

// Frames of exactly one fixed step each.
inline void fixedSteps(Harness& h, int n) {
    for (int i = 0; i < n; ++i) h.engine().frame(h.time().fixedDelta);
}

}  // namespace vox::testing
