// Timed input for demonstrations and checks without hands (--input-script FILE.json): presses
// on widgets or objects by name, pointer clicks, drags and moves at canvas points, keys, typed
// text and touches, each at a time in seconds from the start of the run.
//
//   { "format": 1, "steps": [
//       { "at": 1.0, "press": "PlayButton" },
//       { "at": 2.0, "click": [960, 540] },
//       { "at": 2.5, "drag": [[700, 400], [1200, 400]], "duration": 0.5 },
//       { "at": 3.0, "pointer": [100, 100], "action": "down" },
//       { "at": 3.5, "key": "Escape" },
//       { "at": 4.0, "text": "Крумпо" },
//       { "at": 4.5, "touch": [300, 200], "phase": "began", "finger": 1 },
//       { "at": 5.0, "pad": "a" },
//       { "at": 5.5, "stick": [1, 0], "hold": 2 } ] }
// A pad button is held 0.05 s unless "hold" says otherwise; the stick is held 0.1 s (or
// "hold") and then springs back to the middle.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/InputEvent.h"
#include "engine/scene/LoadError.h"

namespace vox {

class InputScript {
  public:
    // Canvas point where the named object would be pressed; nullopt when there is no such
    // active object.
    using Locator = std::function<std::optional<Vec2>(const std::string& name)>;

    static Status parse(const nlohmann::json& doc, const std::string& displayFile,
                        InputScript& out);
    static Status load(const std::string& path, InputScript& out);

    // Appends the events due by `now` (seconds since the run began), in order.
    void take(double now, const Locator& locate, std::vector<InputEvent>& out);
    bool finished() const { return next_ >= steps_.size() && pending_.empty(); }
    size_t stepCount() const { return steps_.size(); }

  private:
    struct Step {
        enum class Kind { Press, Click, Drag, Pointer, Key, Text, Touch, Pad, Stick };
        Kind kind = Kind::Click;
        double at = 0;
        double hold = 0.1;  // press, click, key: seconds between down and up; drag: its duration
        std::string target;
        Vec2 point{}, to{};
        InputEvent::Type type = InputEvent::Type::PointerDown;
        Key key = Key::Unknown;
        PadButton pad = PadButton::Count;
        std::string text;
        int finger = 0;
    };
    struct Timed {
        double at;
        uint64_t seq;
        InputEvent event;
    };
    void later(double at, InputEvent e);
    // The heap's order: due later, or due at once and queued later.
    static bool dueAfter(const Timed& a, const Timed& b);
    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<Timed> pending_;  // a heap by due time, then by the order queued
    uint64_t seq_ = 0;
};

}  // namespace vox
