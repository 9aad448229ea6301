// The animation sets of content/animations.json: for each set, the visual states an Animator
// shows. A state either holds while a parameter does ("while") or plays once when a trigger is
// set ("on"); it may swap the sprite, tint, move, scale or turn the object, and bob, wobble or
// pulse it. The file is optional; a game without it simply has no sets.
//
//   { "format": 1, "sets": { "hero": [
//       { "while": "walk", "bob": [0.06, 4] },
//       { "while": { "param": "speed", "above": 2 }, "tint": "#ffd0d0" },
//       { "on": "jump", "duration": 0.25, "scale": [0.85, 1.2] },
//       { "on": "in", "hold": true, "duration": 0.4, "offset": [0, 0] },
//       { "on": "out", "hold": true, "initial": true, "offset": [0, -7] } ] },
//     "spark": [
//       { "on": "burst", "autoplay": true, "duration": 0.4, "onEnd": "DestroyObj" } ] } }
//
// A one-shot with "autoplay" plays as soon as its animator starts; "onEnd" names an operation
// called on the animator's object when the one-shot has played to its end (an animation event:
// an effect that removes itself).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/scene/LoadError.h"

namespace vox {

class Content;

// What a state does to the look of its object, at full strength.
struct AnimationLook {
    std::optional<std::string> sprite;  // the sprite shown instead of the renderer's own
    std::optional<Color> tint;
    Vec2 offset;         // a move, in the parent's units
    Vec2 scale{1, 1};    // a factor on the object's scale
    float rotation = 0;  // degrees
    Vec2 bob;            // [height, bounces per second]: hops up and down
    Vec2 wobble;         // [degrees, swings per second]: rocks about its centre
    Vec2 pulse;          // [fraction, beats per second]: grows and shrinks
};

struct AnimationState {
    enum class Kind { While, OneShot };
    Kind kind = Kind::While;
    std::string param;  // the parameter (while) or trigger (one-shot) it listens to
    int paramHash = 0;
    // While: the parameter's value must be above and/or below these; neither means "not 0".
    std::optional<float> above, below;
    float fade = 0.1f;  // while: seconds to blend in and out
    // One-shot: how long it plays. A held one-shot moves to its look over that time and stays
    // there until another held one-shot of the set takes over (a panel sliding in and out).
    float duration = 0.3f;
    bool hold = false;
    bool initial = false;   // a held one-shot the set starts in
    bool autoplay = false;  // a one-shot that plays as soon as the animator starts
    std::string onEnd;      // an operation of the object called when the one-shot has played
    AnimationLook look;
};

using AnimationSet = std::vector<AnimationState>;

class AnimationLibrary {
  public:
    static constexpr const char* kFile = "animations.json";

    // Reads content/animations.json; no file means no sets. The first problem is the error.
    Status load(const Content& content);
    // Reads a parsed document; `file` is the name used in messages.
    Status read(const nlohmann::json& doc, const std::string& file);

    const AnimationSet* find(std::string_view name) const;
    size_t size() const { return sets_.size(); }

  private:
    std::map<std::string, AnimationSet, std::less<>> sets_;
};

}  // namespace vox
