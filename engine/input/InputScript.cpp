// Reading and playing input scripts.
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/JsonRead.h"

namespace vox {

using nlohmann::json;

namespace {

// Turns a JSON list of timed steps into input events and hands them out as the clock reaches them.
// Parsing checks each step, sorts the steps by time and fills the caller's script only when the
// whole document is good. While playing, take walks the sorted steps with next_, expands each due
// step into timed events through later, then drains what is due from the pending_ heap. A release
// can therefore come out in a later call than its press. The cursor only moves forward, so now has
// to run on the same clock as the steps' times and not go back.
constexpr double kLongestRun = 86400;

// May fill out.x and still return false when the second number is bad; the callers then return an
// error and drop the half-filled step.
bool readPoint(const json& j, Vec2& out) {
    return j.is_array() && j.size() == 2 && jsonToFloat(j[0], out.x) && jsonToFloat(j[1], out.y);
}

// For log messages only: the fractions are cut off toward zero, so 12.9 shows as 12.
std::string pointText(Vec2 p) {
    return std::to_string(int(p.x)) + ", " + std::to_string(int(p.y));
}

}  // namespace

// Builds the script aside in s and stops at the first mistake, returning the file and the path to
// the bad value, such as /steps/2/hold. An empty list of steps is accepted and gives a script that
// is finished from the start.
Status InputScript::parse(const json& doc, const std::string& file, InputScript& out) {
    auto err = [&](const std::string& ptr, const std::string& msg) {
        return LoadError{file, ptr, msg};
    };
    auto errAt = [&](const std::string& ptr, const std::string& key, const std::string& msg) {
        return LoadError{file, ptr + "/" + key, msg};
    };
    if (!doc.is_object()) return err("", "expected an object with \"steps\"");
    // Format may be left out, but if present it must be the integer 1. Any other key except steps
    // is an error, so a misspelt key is reported instead of being ignored.
    for (auto& [k, v] : doc.items()) {
        if (k == "format") {
            if (!v.is_number_integer() || v.get<int64_t>() != 1)
                return err("/format", "unsupported format (expected 1)");
        } else if (k != "steps") {
            return err("/" + k, "unknown key");
        }
    }
    if (!doc.contains("steps") || !doc["steps"].is_array())
        return err("/steps", "expected a list of steps");
    static const char* kKinds[] = {"press", "click", "drag", "pointer", "key",
                                   "text",  "touch", "pad",  "stick"};
    InputScript s;
    const json& list = doc["steps"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string ptr = "/steps/" + std::to_string(i);
        const json& j = list[i];
        if (!j.is_object()) return err(ptr, "expected a step object");
        Step st;
        std::string kind;
        // The keys are checked before the values, so kind is settled before its value is read,
        // whatever the order of keys in the step.
        for (auto& item : j.items()) {
            const std::string& k = item.key();
            bool isKind = std::any_of(std::begin(kKinds), std::end(kKinds),
                                      [&k](const char* n) { return k == n; });
            if (isKind) {
                if (!kind.empty())
                    return errAt(ptr, k,
                                 "a step does one thing (this one is already a " + kind + ")");
                kind = k;
            } else if (k != "at" && k != "hold" && k != "duration" && k != "action" &&
                       k != "phase" && k != "finger") {
                return errAt(ptr, k, "unknown key '" + k + "' in a step");
            }
        }
        if (kind.empty())
            return err(ptr,
                       "expected one of press, click, drag, pointer, key, text, touch, pad, stick");
        // Within a day: a step due later than any run lasts would never fire, and a script
        // that cannot finish is a mistake worth saying.
        if (!j.contains("at") || !j["at"].is_number() || !(j["at"].get<double>() >= 0) ||
            !(j["at"].get<double>() <= kLongestRun))
            return err(ptr + "/at", "expected a time in seconds from 0 to 86400 (a day)");
        st.at = j["at"].get<double>();
        // Read before the branches on kind, so the range holds for each of them; a kind with its
        // own default length adjusts st.hold further down.
        if (j.contains("hold")) {
            if (!j["hold"].is_number() || j["hold"].get<double>() < 0 ||
                j["hold"].get<double>() > 3600)
                return err(ptr + "/hold", "expected seconds from 0 to 3600");
            st.hold = j["hold"].get<double>();
        }
        // The kind was taken from this step's own keys, so the member exists. On a const json,
        // operator[] with a missing key is undefined behaviour, which is why optional keys are
        // tested with contains first.
        const json& v = j[kind];
        std::string vp = ptr;
        vp += '/';
        vp += kind;
        if (kind == "press") {
            if (!v.is_string() || v.get<std::string>().empty())
                return err(vp, "expected an object name");
            st.kind = Step::Kind::Press;
            st.target = v.get<std::string>();
        } else if (kind == "click") {
            st.kind = Step::Kind::Click;
            if (!readPoint(v, st.point)) return err(vp, "expected a canvas point [x, y]");
        } else if (kind == "drag") {
            st.kind = Step::Kind::Drag;
            // A drag keeps its length in hold, set by duration rather than by the step's hold key.
            st.hold = 0.3;
            if (!v.is_array() || v.size() != 2 || !readPoint(v[0], st.point) ||
                !readPoint(v[1], st.to))
                return err(vp, "expected [[x, y], [x, y]]: where the drag starts and ends");
            if (j.contains("duration")) {
                if (!j["duration"].is_number() || j["duration"].get<double>() <= 0 ||
                    j["duration"].get<double>() > 60)
                    return err(ptr + "/duration", "expected seconds above 0, at most 60");
                st.hold = j["duration"].get<double>();
            }
        } else if (kind == "pointer" || kind == "touch") {
            bool touch = kind == "touch";
            st.kind = touch ? Step::Kind::Touch : Step::Kind::Pointer;
            if (!readPoint(v, st.point)) return err(vp, "expected a canvas point [x, y]");
            // The two kinds share this branch but not their words: a touch reads phase and begins
            // by default, a pointer reads action and moves by default.
            const char* what = touch ? "phase" : "action";
            std::string a = touch ? "began" : "move";
            if (j.contains(what)) {
                if (!j[what].is_string()) return err(ptr + "/" + what, "expected a string");
                a = j[what].get<std::string>();
            }
            using T = InputEvent::Type;
            if (touch && a == "began")
                st.type = T::TouchBegin;
            else if (touch && a == "moved")
                st.type = T::TouchMove;
            else if (touch && a == "ended")
                st.type = T::TouchEnd;
            else if (!touch && a == "down")
                st.type = T::PointerDown;
            else if (!touch && a == "up")
                st.type = T::PointerUp;
            else if (!touch && a == "move")
                st.type = T::PointerMove;
            else
                return err(ptr + "/" + what,
                           touch ? "expected began, moved or ended" : "expected down, up or move");
            if (j.contains("finger")) {
                if (!touch) return err(ptr + "/finger", "only touches have a finger");
                if (!j["finger"].is_number_integer() || j["finger"].get<int64_t>() < 0 ||
                    j["finger"].get<int64_t>() > 9)
                    return err(ptr + "/finger", "expected a finger from 0 to 9");
                st.finger = j["finger"].get<int>();
            }
        } else if (kind == "key") {
            st.kind = Step::Kind::Key;
            st.hold = 0.05;
            // The line above has replaced the value read earlier, so it is read again; its type
            // and range were already checked there.
            if (j.contains("hold")) st.hold = j["hold"].get<double>();
            if (v.is_string()) st.key = keyFromName(v.get<std::string>());
            if (!v.is_string() || st.key == Key::Unknown)
                return err(
                    vp, "expected a key name (Escape, Return, Space, Backspace, Left, A, 7, F11…)");
        } else if (kind == "pad") {
            st.kind = Step::Kind::Pad;
            if (!j.contains("hold")) st.hold = 0.05;
            if (v.is_string()) st.pad = padButtonFromName(v.get<std::string>());
            if (!v.is_string() || st.pad == PadButton::Count)
                return err(
                    vp, "expected a pad button (a, b, x, y, back, start, up, down, left, right)");
        } else if (kind == "stick") {
            st.kind = Step::Kind::Stick;
            // readPoint runs first, so the range is tested only on numbers that were really read.
            // Each axis is checked on its own, so a corner such as [1, 1] passes.
            if (!readPoint(v, st.point) || std::abs(st.point.x) > 1 || std::abs(st.point.y) > 1)
                return err(vp, "expected the stick's place [x, y], each from -1 to 1");
        } else {
            // Only text is left here, because kind was matched against kKinds. A name added to
            // that list without its own branch would be parsed as text.
            st.kind = Step::Kind::Text;
            if (!v.is_string()) return err(vp, "expected the text to type");
            st.text = v.get<std::string>();
        }
        s.steps_.push_back(std::move(st));
    }
    // take stops at the first step that is not due yet, so the list must be in order of time. The
    // stable sort keeps steps with equal times in the order of the file.
    std::stable_sort(s.steps_.begin(), s.steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    // Replaces the cursor, the queue and the counter as well as the steps, so a script that was
    // already playing starts afresh.
    out = std::move(s);
    return {};
}

// The path also serves as the file name in the errors that parse returns.
Status InputScript::load(const std::string& path, InputScript& out) {
    JsonDoc doc = readJsonFile(path, path);
    if (!doc) return doc.status();
    return parse(**doc, path, out);
}

void InputScript::later(double at, InputEvent e) {
    // A heap, soonest on top: each event costs a logarithm, however long the script.
    pending_.push_back({at, seq_++, std::move(e)});
    // push_heap expects the new element at the back, so it has to follow push_back.
    std::push_heap(pending_.begin(), pending_.end(), &InputScript::dueAfter);
}

// The standard heap functions put the greatest element on top, so the comparison is turned round
// to bring up the soonest. If a move and a down are both due at 2.0 with seq 4 and 5,
// dueAfter(down, move) is true and the move comes out first.
bool InputScript::dueAfter(const Timed& a, const Timed& b) {
    return a.at != b.at ? a.at > b.at : a.seq > b.seq;
}

// Steps are expanded before the queue is drained, so the first events of a step go out in the call
// that reaches it. After a long gap between calls the events still come out by due time: with a
// press at 1 held for 3 seconds and a click at 2, a single call at 5 gives the click's events
// before the release of the press.
void InputScript::take(double now, const Locator& locate, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    // Allows for rounding in the clock: ten additions of 0.1 give a double just below 1, and a
    // step at 1.0 should still fire then.
    const double eps = 1e-9;
    while (next_ < steps_.size() && steps_[next_].at <= now + eps) {
        // The cursor moves on before the step is played, so a press that finds no target is
        // skipped and not tried again.
        const Step& st = steps_[next_++];
        switch (st.kind) {
            case Step::Kind::Press: {
                // The name is looked up when the step falls due, not at load time, so the press
                // goes where the object is then. Calling an empty std::function would throw, hence
                // the test of locate.
                std::optional<Vec2> p = locate ? locate(st.target) : std::nullopt;
                if (!p) {
                    log::warning("input script: nothing active named '" + st.target + "' to press");
                    break;
                }
                log::info("input script: press " + st.target + " at " + pointText(*p));
                // The move goes first so that the pointer is in place before it goes down. With a
                // hold of 0 all three events are due at once, and the order of queueing keeps the
                // release last.
                later(st.at, InputEvent::pointer(T::PointerMove, *p));
                later(st.at, InputEvent::pointer(T::PointerDown, *p));
                later(st.at + st.hold, InputEvent::pointer(T::PointerUp, *p));
                break;
            }
            case Step::Kind::Click:
                later(st.at, InputEvent::pointer(T::PointerMove, st.point));
                later(st.at, InputEvent::pointer(T::PointerDown, st.point));
                later(st.at + st.hold, InputEvent::pointer(T::PointerUp, st.point));
                break;
            case Step::Kind::Drag: {
                later(st.at, InputEvent::pointer(T::PointerMove, st.point));
                later(st.at, InputEvent::pointer(T::PointerDown, st.point));
                // About 30 moves a second, but at least two: a drag of 0.5 s gets 15, and one of
                // 0.05 s gets 2 instead of 1. The last has t = 1 and so falls at the end of the
                // drag.
                int n = std::max(2, int(st.hold * 30));
                for (int k = 1; k <= n; ++k) {
                    float t = float(k) / float(n);
                    later(st.at + st.hold * t,
                          InputEvent::pointer(T::PointerMove, st.point + (st.to - st.point) * t));
                }
                // The extra microsecond makes the release due strictly after the last move.
                later(st.at + st.hold + 1e-6, InputEvent::pointer(T::PointerUp, st.to));
                break;
            }
            case Step::Kind::Pointer:
                // Sends a single event, so a down lasts until another step sends the up; touches
                // work the same way with began and ended.
                later(st.at, InputEvent::pointer(st.type, st.point));
                break;
            case Step::Kind::Touch:
                later(st.at, InputEvent::touch(st.type, st.finger, st.point));
                break;
            case Step::Kind::Key:
                later(st.at, InputEvent::keyEvent(T::KeyDown, st.key));
                later(st.at + st.hold, InputEvent::keyEvent(T::KeyUp, st.key));
                break;
            case Step::Kind::Text:
                later(st.at, InputEvent::typed(st.text));
                break;
            case Step::Kind::Pad:
                later(st.at, InputEvent::padEvent(T::PadDown, st.pad));
                later(st.at + st.hold, InputEvent::padEvent(T::PadUp, st.pad));
                break;
            case Step::Kind::Stick:
                later(st.at, InputEvent::stick(st.point));
                later(st.at + st.hold, InputEvent::stick({0, 0}));  // let go, it springs back
                break;
        }
    }
    while (!pending_.empty() && pending_.front().at <= now + eps) {
        // pop_heap moves the soonest event to the back, from where it is taken. It must use the
        // same comparison as push_heap, or the heap's order breaks.
        std::pop_heap(pending_.begin(), pending_.end(), &InputScript::dueAfter);
        out.push_back(std::move(pending_.back().event));
        pending_.pop_back();
    }
}

}  // namespace vox
