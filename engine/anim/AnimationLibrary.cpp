// Reading animation sets, with the same kind of messages the scene loader gives.
#include "engine/anim/AnimationLibrary.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Content.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/JsonRead.h"

namespace vox {

using nlohmann::json;

namespace {

// The text is walked once, so a "~" written for one character is never escaped again: the key
// "a/b~c" gives "a~1b~0c".
std::string esc(const std::string& key) {  // JSON pointer escaping
    std::string out;
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

// Carries the file name and the first problem through the nested checks. Each check returns false
// once it has failed, having recorded the error itself, so callers only pass the false on.
struct Reader {
    std::string file;
    std::optional<LoadError> error;

    // Keeps the first error and ignores later ones. It always returns false, which lets a check
    // end with "return fail(...)".
    bool fail(const std::string& pointer, std::string message) {
        if (!error) error = LoadError{file, pointer, std::move(message)};
        return false;
    }
    bool number(const json& j, const std::string& ptr, float& out) {
        // Checked as a float: 1e39 is a fine double and an infinite float.
        if (!j.is_number()) return fail(ptr, "expected a number");
        if (!jsonToFloat(j, out)) return fail(ptr, kOutOfFloatRange);
        return true;
    }
    bool pair(const json& j, const std::string& ptr, Vec2& out, const char* what) {
        // Both elements are tested for being numbers before either is converted, so [1, "a"] is
        // reported at the pair itself with the expected form; a number too large for a float is
        // reported at its own index.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return fail(ptr, std::string("expected ") + what);
        return number(j[0], ptr + "/0", out.x) && number(j[1], ptr + "/1", out.y);
    }
    bool rhythm(const json& j, const std::string& ptr, Vec2& out, const char* what) {
        if (!pair(j, ptr, out, what)) return false;
        // Only the second value, the rate, is bounded; the first may be negative.
        if (out.y < 0) return fail(ptr + "/1", "expected a rate of 0 or more");
        return true;
    }
    // Takes the short form "walk" or the object form {"param": "speed", "above": 2}. The short
    // form leaves both limits unset, which stands for "not 0".
    bool condition(const json& j, const std::string& ptr, AnimationState& s) {
        if (j.is_string()) {
            s.param = j.get<std::string>();
        } else if (j.is_object()) {
            for (auto& [k, v] : j.items()) {
                std::string kp = ptr + "/" + esc(k);
                if (k == "param") {
                    if (!v.is_string()) return fail(kp, "expected a parameter name");
                    s.param = v.get<std::string>();
                } else if (k == "above" || k == "below") {
                    float f = 0;
                    if (!number(v, kp, f)) return false;
                    (k == "above" ? s.above : s.below) = f;
                } else {
                    return fail(kp, "unknown key (expected \"param\", \"above\" or \"below\")");
                }
            }
        } else {
            return fail(ptr, "expected a parameter name or {\"param\": ..., \"above\": ...}");
        }
        // Catches an empty name in either form, and also an object without "param", since the
        // state's name is still empty then.
        if (s.param.empty()) return fail(ptr, "expected a parameter name");
        return true;
    }
    // Expects a freshly made state: keys that are absent keep the defaults of AnimationState, and
    // the checks after the loop read those defaults.
    bool state(const json& j, const std::string& ptr, AnimationState& s) {
        if (!j.is_object()) return fail(ptr, "expected a state object");
        bool hasWhile = j.contains("while"), hasOn = j.contains("on");
        // Equal flags mean that both keys are there or neither is. The kind is settled before the
        // loop because "fade", "duration", "hold" and others are accepted for one kind only; on
        // the other they end up as unknown keys.
        if (hasWhile == hasOn) return fail(ptr, "a state needs either \"while\" or \"on\"");
        s.kind = hasWhile ? AnimationState::Kind::While : AnimationState::Kind::OneShot;
        for (auto& [k, v] : j.items()) {
            std::string kp = ptr + "/" + esc(k);
            bool ok = true;
            if (k == "while") {
                ok = condition(v, kp, s);
            } else if (k == "on") {
                if (!v.is_string() || v.get<std::string>().empty())
                    return fail(kp, "expected a trigger name");
                s.param = v.get<std::string>();
            } else if (k == "sprite") {
                if (!v.is_string()) return fail(kp, "expected a sprite name");
                s.look.sprite = v.get<std::string>();
            } else if (k == "tint") {
                Color c;
                if (v.is_string() && Color::parseHex(v.get<std::string>().c_str(), c)) {
                    s.look.tint = c;
                } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
                    // Starts at 1 so that three components give an opaque colour: [1, 0, 0]
                    // becomes 1, 0, 0, 1. After a bad component the loop stops, and the test of ok
                    // below rejects the state.
                    float f[4] = {1, 1, 1, 1};
                    for (size_t i = 0; i < v.size() && ok; ++i)
                        ok = number(v[i], kp + "/" + std::to_string(i), f[i]);
                    s.look.tint = Color{f[0], f[1], f[2], f[3]};
                } else {
                    return fail(kp,
                                "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
                }
            } else if (k == "offset") {
                ok = pair(v, kp, s.look.offset, "[x, y]");
            } else if (k == "scale") {
                // One number scales both axes: 2 gives (2, 2). The copy to y has to come after
                // number() has written x.
                if (v.is_number())
                    ok = number(v, kp, s.look.scale.x), s.look.scale.y = s.look.scale.x;
                else
                    ok = pair(v, kp, s.look.scale, "a number or [x, y]");
            } else if (k == "rotate") {
                ok = number(v, kp, s.look.rotation);
            } else if (k == "bob") {
                ok = rhythm(v, kp, s.look.bob, "[height, bounces per second]");
            } else if (k == "wobble") {
                ok = rhythm(v, kp, s.look.wobble, "[degrees, swings per second]");
            } else if (k == "pulse") {
                ok = rhythm(v, kp, s.look.pulse, "[fraction, beats per second]");
            } else if (k == "fade" && hasWhile) {
                ok = number(v, kp, s.fade);
                if (ok && s.fade < 0) return fail(kp, "expected 0 or more seconds");
            } else if (k == "duration" && hasOn) {
                ok = number(v, kp, s.duration);
                if (ok && !(s.duration > 0)) return fail(kp, "expected more than 0 seconds");
            } else if ((k == "hold" || k == "initial" || k == "autoplay") && hasOn) {
                if (!v.is_boolean()) return fail(kp, "expected true or false");
                (k == "hold" ? s.hold : k == "initial" ? s.initial : s.autoplay) = v.get<bool>();
            } else if (k == "onEnd" && hasOn) {
                if (!v.is_string() || v.get<std::string>().empty())
                    return fail(kp, "expected an operation name");
                s.onEnd = v.get<std::string>();
            } else {
                return fail(kp, "unknown key '" + k + "'");
            }
            if (!ok) return false;
        }
        // These rules join two keys, so they wait until the whole object has been read.
        if (s.initial && !s.hold)
            return fail(ptr + "/initial", "only a held state (\"hold\": true) can be initial");
        if (s.hold && (s.autoplay || !s.onEnd.empty()))
            return fail(
                ptr + (s.autoplay ? "/autoplay" : "/onEnd"),
                "a held state never ends; only a one-shot can play by itself or call at its end");
        // Uses Animator's own hash function, for both kinds, once the name is final.
        s.paramHash = Animator::parameterHash(s.param);
        return true;
    }
};

}  // namespace

// Clears first, so a missing file or a failed read leaves no sets from an earlier load.
Status AnimationLibrary::load(const Content& content) {
    sets_.clear();
    bool missing = false;
    JsonDoc doc = readJsonFile(content.path(kFile), content.displayPath(kFile), &missing);
    // A missing file counts as success with no sets; any other failure to read it is passed on.
    if (!doc) return missing ? Status() : doc.status();
    return read(**doc, content.displayPath(kFile));
}

// Builds into a local map and moves it into sets_ only when the whole document has passed, so
// after an error the library is empty, never half filled.
Status AnimationLibrary::read(const json& doc, const std::string& file) {
    sets_.clear();
    Reader r{file, std::nullopt};
    std::map<std::string, AnimationSet, std::less<>> sets;
    if (!doc.is_object()) {
        r.fail("", "expected an object with \"sets\"");
        return r.error;
    }
    for (auto& [k, v] : doc.items()) {
        // Checked only when present: a document without "format" is accepted, and one without
        // "sets" gives an empty library. The version must be an integer, so 1.0 is refused.
        if (k == "format") {
            if (!v.is_number_integer() || v.get<int64_t>() != 1)
                r.fail("/format", "unsupported format (expected 1)");
        } else if (k == "sets") {
            if (!v.is_object()) {
                r.fail("/sets", "expected an object of named sets");
                break;
            }
            for (auto& [name, list] : v.items()) {
                std::string sp = "/sets/" + esc(name);
                if (!list.is_array()) {
                    r.fail(sp, "expected a list of states");
                    break;
                }
                // Sized up front, so each state is filled in place from its defaults; an empty
                // list makes a set with no states, which find() still returns.
                AnimationSet set(list.size());
                int initials = 0;
                for (size_t i = 0; i < list.size() && !r.error; ++i) {
                    // The count rises only for a state that was read without error and is initial.
                    // With states 0 and 2 both initial, it reaches 2 at the latter, and the error
                    // points to ".../2/initial".
                    if (r.state(list[i], sp + "/" + std::to_string(i), set[i]) && set[i].initial &&
                        ++initials > 1)
                        r.fail(sp + "/" + std::to_string(i) + "/initial",
                               "a set starts in one held state only");
                }
                if (r.error) break;
                sets.emplace(name, std::move(set));
            }
        } else {
            r.fail("/" + esc(k), "unknown key");
        }
        // The breaks inside the loop over sets leave only that loop; this one ends the walk over
        // the document's keys.
        if (r.error) break;
    }
    if (r.error) return r.error;
    sets_ = std::move(sets);
    return {};
}

// Null for an unknown name. The pointer leads into the map, so it must not be kept across another
// load() or read(), which clear it.
const AnimationSet* AnimationLibrary::find(std::string_view name) const {
    auto it = sets_.find(name);
    return it == sets_.end() ? nullptr : &it->second;
}

}  // namespace vox
