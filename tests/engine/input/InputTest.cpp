// Input as the game reads it: pointer, touches and keys frame by frame, presses on object
// colliders, and timed input scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/Text.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Recorder.h"
#include "tests/support/ShowcaseContent.h"

using namespace vox;
using namespace vox::testing;
using voxtest::journal;

namespace {

using T = InputEvent::Type;

// Each test gets a fresh engine with the Widgets scene loaded and one frame already run, so starts
// are done before the first input. The journal is shared between tests and is cleared before the
// load. loadScene gives something true on failure, hence the ASSERT_FALSE; if it fails, gtest
// skips the test body, so the input module pointer is not used while null.
struct InputTest : ::testing::Test {
    Harness h{voxtest::showcaseContent()};
    InputModule* in = nullptr;
    void SetUp() override {
        journal().clear();
        ASSERT_FALSE(h.loadScene("Widgets"));
        h.step();
        in = h.engine().module<InputModule>();
    }
    // An injected event is read by the frame that follows, so the step belongs here: after send,
    // the state describes the very frame that took the event, which is when the down and up edges
    // can be seen.
    void send(InputEvent e) {
        in->inject(std::move(e));
        h.step();
    }
};

TEST_F(InputTest, PointerButtonIsDownForOneFrameAndHeldUntilReleased) {
    send(InputEvent::pointer(T::PointerDown, {100, 200}));
    EXPECT_TRUE(Input::buttonDown(h.engine(), 0));
    EXPECT_TRUE(Input::buttonHeld(h.engine(), 0));
    EXPECT_EQ(Input::pointerPosition(h.engine()), Vec2(100, 200));
    // A frame without events clears the down edge but leaves the button held.
    h.step();
    EXPECT_FALSE(Input::buttonDown(h.engine(), 0));
    EXPECT_TRUE(Input::buttonHeld(h.engine(), 0));
    send(InputEvent::pointer(T::PointerUp, {120, 210}));
    EXPECT_TRUE(Input::buttonUp(h.engine(), 0));
    // In the frame of the release the button already counts as not held; up and held do not
    // overlap.
    EXPECT_FALSE(Input::buttonHeld(h.engine(), 0));
    EXPECT_FALSE(Input::buttonDown(h.engine(), 1));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndTheFirstFingerIsThePointer) {
    send(InputEvent::touch(T::TouchBegin, 0, {300, 300}));
    ASSERT_EQ(Input::touchCount(h.engine()), 1);
    EXPECT_EQ(Input::touch(h.engine(), 0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::buttonDown(h.engine(), 0));  // a tap reads as a click, as on a phone
    // No event came for the finger in this frame, so its phase goes from Began to Stationary.
    h.step();
    EXPECT_EQ(Input::touch(h.engine(), 0).phase, TouchPhase::Stationary);
    send(InputEvent::touch(T::TouchMove, 0, {310, 296}));
    EXPECT_EQ(Input::touch(h.engine(), 0).phase, TouchPhase::Moved);
    // The delta is measured from the last position: 310 - 300 = 10 and 296 - 300 = -4.
    EXPECT_EQ(Input::touch(h.engine(), 0).delta, Vec2(10, -4));
    EXPECT_EQ(Input::pointerPosition(h.engine()), Vec2(310, 296));
    send(InputEvent::touch(T::TouchBegin, 1, {900, 100}));  // a second finger is no pointer
    EXPECT_EQ(Input::touchCount(h.engine()), 2);
    // The first finger had no event in this frame, so its delta falls back to zero instead of
    // keeping (10, -4).
    EXPECT_EQ(Input::touch(h.engine(), 0).delta, Vec2(0, 0));
    // An ended touch stays in the list for the frame it ends in, so the game can read its Ended
    // phase, and leaves on the next.
    send(InputEvent::touch(T::TouchEnd, 0, {310, 296}));
    EXPECT_EQ(Input::touch(h.engine(), 0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::buttonUp(h.engine(), 0));
    h.step();
    ASSERT_EQ(Input::touchCount(h.engine()), 1);
    // Touches are read by index, not by finger: once finger 0 is gone, finger 1 moves to index 0
    // and keeps its id. Code that follows a finger across frames must compare ids.
    EXPECT_EQ(Input::touch(h.engine(), 0).id, 1);
}

TEST_F(InputTest, KeysAndTheBackKey) {
    send(InputEvent::keyEvent(T::KeyDown, Key::Escape));
    EXPECT_TRUE(Input::backDown(h.engine()));
    EXPECT_TRUE(Input::keyHeld(h.engine(), Key::Escape));
    send(InputEvent::keyEvent(T::KeyDown, Key::Escape, true));  // repeats are not new presses
    // The key is still held, but a repeat raises no new down edge, so holding the key cannot go
    // back twice.
    EXPECT_FALSE(Input::backDown(h.engine()));
    send(InputEvent::keyEvent(T::KeyUp, Key::Escape));
    EXPECT_TRUE(Input::keyUp(h.engine(), Key::Escape));
    EXPECT_FALSE(Input::keyHeld(h.engine(), Key::Escape));
    EXPECT_EQ(keyFromName("Back"), Key::Escape);
    // Names are matched here in lower case too, and Back is a second name for Escape.
    EXPECT_EQ(keyFromName("q"), Key::Q);
    EXPECT_EQ(keyName(Key::Num7), "7");
}

// A press on a collider begins on the object under the pointer and ends on that same object.
TEST_F(InputTest, APressOnAColliderBeginsAndEndsOnTheObjectItBeganOn) {
    Object* box = h.world().create("Box");
    struct Presses : Component {
        int begun = 0, ended = 0;
        void onPressBegin() override { ++begun; }
        void onPressEnd() override { ++ended; }
    };
    auto* p = box->add<Presses>();
    box->setPosition({2, 1});
    std::vector<Vec2> asked;
    // The picker stands in for a physics query: it gets a world point and returns the objects
    // there. This one accepts points less than half a unit from (2, 1) on each axis and records
    // what it was asked.
    in->setColliderPicker([&](Vec2 world) {
        asked.push_back(world);
        bool inside = std::abs(world.x - 2) < 0.5f && std::abs(world.y - 1) < 0.5f;
        return inside ? std::vector<ObjectHandle>{box->handle()} : std::vector<ObjectHandle>{};
    });
    // The press goes in as a canvas point and reaches the picker as a world point, so the checks
    // below also cover the round trip between the two, within 1e-3.
    Vec2 onBox = Camera::main(h.world())->worldToCanvas({2, 1});
    pointerDown(h, onBox);
    // One press asks the picker once. The check is fatal because the next lines read the first
    // entry.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0].x, 2, 1e-3);
    EXPECT_NEAR(asked[0].y, 1, 1e-3);
    EXPECT_EQ(p->begun, 1);
    EXPECT_EQ(p->ended, 0);
    pointerMove(h, onBox + Vec2{500, 0});
    pointerUp(h, onBox + Vec2{500, 0});  // released elsewhere: the end still goes to the box
    EXPECT_EQ(p->ended, 1);

    // The point (-3, -3) is outside the box, so the picker returns an empty list and no object is
    // pressed.
    clickAt(h, Camera::main(h.world())->worldToCanvas({-3, -3}));
    EXPECT_EQ(p->begun, 1);

    // A widget over the object takes the press; the object behind it is not pressed.
    Vec2 onButton = pressPointOf(h, "Ok");
    // The box goes to the world point behind the button, so the press could hit both.
    box->setPosition(Camera::main(h.world())->canvasToWorld(onButton));
    // This picker answers with the box for every point, so the count can stay at 1 only if the
    // widget takes the press first.
    in->setColliderPicker([&](Vec2) { return std::vector<ObjectHandle>{box->handle()}; });
    clickAt(h, onButton);
    EXPECT_EQ(p->begun, 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "t:ping"), 1);
}

// A press on a widget reaches the components of the widget's object as a press on a collider
// does, and ends on that object wherever it is let go; the widget still does its own work.
TEST_F(InputTest, APressOnAWidgetBeginsAndEndsOnItsObject) {
    struct Presses : Component {
        int begun = 0, ended = 0;
        void onPressBegin() override { ++begun; }
        void onPressEnd() override { ++ended; }
    };
    // The component sits on the button's own object, so both the widget and the component have a
    // claim on the same press.
    auto* p = h.find("Ok")->add<Presses>();
    Vec2 onButton = pressPointOf(h, "Ok");
    pointerDown(h, onButton);
    EXPECT_EQ(p->begun, 1);
    EXPECT_EQ(p->ended, 0);
    pointerMove(h, onButton + Vec2{0, 300});
    pointerUp(h, onButton + Vec2{0, 300});
    EXPECT_EQ(p->ended, 1);
    clickAt(h, onButton);
    EXPECT_EQ(p->begun, 2);
    EXPECT_EQ(p->ended, 2);
    // Two presses but one ping: the press let go 300 units away still ended on the object, yet did
    // not click the button. Only the second, released in place, did.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "t:ping"), 1);
    // Empty canvas presses nothing.
    clickAt(h, {5, 5});
    EXPECT_EQ(p->begun, 2);
}

TEST(InputScriptTest, AScriptDrivesAButtonPressAndTyping) {
    journal().clear();
    std::string dir = makeTempFolder("voxarcade-script");
    std::string file = dir + "/script.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the engine opens it.
    std::ofstream(file) << R"({"format": 1, "steps": [
        {"at": 0.2, "press": "Ok"},
        {"at": 0.5, "press": "Name"},
        {"at": 0.6, "text": "Вася"},
        {"at": 0.7, "key": "Return"},
        {"at": 0.8, "press": "Nobody"}]})";
    HarnessOptions o = voxtest::showcaseContent();
    // The script is handed over as a start option, so it must be in place before the harness is
    // built.
    o.options.extra["--input-script"] = {file};
    Harness scripted(o);
    ASSERT_FALSE(scripted.loadScene("Widgets"));
    // At 0.4 s only the step at 0.2 is due, which gives the single ping.
    scripted.stepSeconds(0.4);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "t:ping"), 1);
    // This brings the clock to 1.0 s, past the remaining steps at 0.5 to 0.8.
    scripted.stepSeconds(0.6);
    EXPECT_EQ(scripted.component<Text>("Echo")->text(), "Вася");
    // A press on a name that is not found logs a warning and does nothing else.
    EXPECT_TRUE(
        scripted.logged("input script: nothing active named 'Nobody' to press", LogLevel::Warning));
    std::filesystem::remove_all(dir);
}

// One malformed script with the whole error line expected for it: file, JSON pointer and message.
struct BadScript {
    const char* name;
    const char* doc;
    const char* error;
};
// gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.name;
}
class InputScriptErrorTest : public ::testing::TestWithParam<BadScript> {};

// Parsing needs no engine. The check for an error is fatal because the next line reads through it.
TEST_P(InputScriptErrorTest, NamesTheBadValue) {
    InputScript s;
    auto err = InputScript::parse(nlohmann::json::parse(GetParam().doc), "demo.json", s).failure();
    ASSERT_TRUE(err);
    EXPECT_EQ(err->text(), GetParam().error);
}

// Step numbers in the pointers count from 0, so /steps/1/at is the second step. The time limit is
// tested just past its edge with 86400.5. In "two things" the error falls on press although it is
// written first: nlohmann::json keeps object keys sorted, so the written order is lost. Most cases
// leave out "format" and still reach their own error, so it is optional.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrorTest,
    ::testing::Values(
        BadScript{"no steps", R"({"format": 1})", "demo.json: /steps: expected a list of steps"},
        BadScript{"no time", R"({"steps": [{"press": "A"}]})",
                  "demo.json: /steps/0/at: expected a time in seconds from 0 to 86400 (a day)"},
        BadScript{"later than a day",
                  R"({"steps": [{"at": 1, "key": "A"}, {"at": 2222222220, "press": "A"}]})",
                  "demo.json: /steps/1/at: expected a time in seconds from 0 to 86400 (a day)"},
        BadScript{"a step that would never come", R"({"steps": [{"at": 86400.5, "key": "A"}]})",
                  "demo.json: /steps/0/at: expected a time in seconds from 0 to 86400 (a day)"},
        BadScript{"two things", R"({"steps": [{"at": 1, "press": "A", "key": "Escape"}]})",
                  "demo.json: /steps/0/press: a step does one thing (this one is already a key)"},
        BadScript{"bad key", R"({"steps": [{"at": 1, "key": "Hyper"}]})",
                  "demo.json: /steps/0/key: expected a key name (Escape, Return, Space, Backspace, "
                  "Left, A, 7, F11…)"},
        BadScript{"bad phase", R"({"steps": [{"at": 1, "touch": [1, 2], "phase": "pressed"}]})",
                  "demo.json: /steps/0/phase: expected began, moved or ended"},
        BadScript{"bad point", R"({"steps": [{"at": 1, "click": [1]}]})",
                  "demo.json: /steps/0/click: expected a canvas point [x, y]"},
        BadScript{"bad pad button", R"({"steps": [{"at": 1, "pad": "turbo"}]})",
                  "demo.json: /steps/0/pad: expected a pad button (a, b, x, y, back, start, up, "
                  "down, left, right)"},
        BadScript{
            "stick past its edge", R"({"steps": [{"at": 1, "stick": [2, 0]}]})",
            "demo.json: /steps/0/stick: expected the stick's place [x, y], each from -1 to 1"},
        BadScript{"unknown", R"({"steps": [{"at": 1, "click": [1, 2], "speed": 3}]})",
                  "demo.json: /steps/0/speed: unknown key 'speed' in a step"}),
    voxtest::ByName());

// The steps are written latest first, and each take hands out what has come due since the one
// before. The list is cleared between calls so that every count belongs to one call.
TEST(InputScriptTest, StepsComeOutInTimeOrderWithTheirReleases) {
    InputScript s;
    ASSERT_FALSE(InputScript::parse(nlohmann::json::parse(R"({"steps": [
        {"at": 1.0, "key": "Space", "hold": 0.5},
        {"at": 0.5, "click": [10, 20]}]})"),
                                    "s.json", s)
                     .failure());
    std::vector<InputEvent> out;
    s.take(0.4, nullptr, out);
    EXPECT_TRUE(out.empty());
    // The given time is inclusive: a step at 0.5 comes out at 0.5.
    s.take(0.5, nullptr, out);
    ASSERT_EQ(out.size(), 2u);  // move there, press
    EXPECT_EQ(out[1].type, T::PointerDown);
    out.clear();
    s.take(1.0, nullptr, out);
    ASSERT_EQ(out.size(), 2u);  // the click's release, then the key
    EXPECT_EQ(out[0].type, T::PointerUp);
    EXPECT_EQ(out[1].key, Key::Space);
    out.clear();
    // The key went down at 1.0 with a hold of 0.5, so its release is due at 1.5.
    s.take(1.6, nullptr, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::KeyUp);
    // The script is finished once the releases are out as well, not just the steps.
    EXPECT_TRUE(s.finished());
}

// Equal times leave the order to the sort. A short list can come through an unstable sort
// unchanged, so 300 equal steps are used to expose one.
TEST(InputScriptTest, ManyStepsAtOneMomentKeepTheScriptsOrder) {
    nlohmann::json steps = nlohmann::json::array();
    // Pairs that start with a string become a JSON object, while {i, 0} becomes an array, the
    // click's point. The x value marks each step with its number.
    for (int i = 0; i < 300; ++i) steps.push_back({{"at", 0.0}, {"click", {i, 0}}});
    InputScript s;
    ASSERT_FALSE(InputScript::parse({{"steps", steps}}, "s.json", s).failure());
    std::vector<InputEvent> out;
    s.take(0.0, nullptr, out);
    // Each click gives a move and a press, so step i fills places 2i and 2i + 1.
    ASSERT_EQ(out.size(), 600u);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(out[size_t(2 * i)].type, T::PointerMove);
        EXPECT_EQ(out[size_t(2 * i + 1)].type, T::PointerDown);
        EXPECT_EQ(out[size_t(2 * i + 1)].position.x, float(i));
    }
    out.clear();
    // The releases share one due time too and must keep the same order, one for each click.
    s.take(0.1, nullptr, out);
    ASSERT_EQ(out.size(), 300u);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(out[size_t(i)].position.x, float(i));
}

TEST(InputScriptTest, PadButtonsAndTheStickArePressedAndLetGo) {
    InputScript s;
    ASSERT_FALSE(InputScript::parse(nlohmann::json::parse(R"({"steps": [
        {"at": 1.0, "pad": "a"},
        {"at": 1.0, "stick": [1, 0], "hold": 2}]})"),
                                    "s.json", s)
                     .failure());
    std::vector<InputEvent> out;
    s.take(1.0, nullptr, out);
    // Both steps are due at 1.0 and come out as written, the button before the stick.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, T::PadDown);
    EXPECT_EQ(out[0].pad, PadButton::A);
    EXPECT_EQ(out[1].type, T::PadStick);
    EXPECT_EQ(out[1].position.x, 1);
    out.clear();
    // The button has no hold given and is already released by 1.1, while the stick, held for 2
    // seconds, stays out until 3.0.
    s.take(1.1, nullptr, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::PadUp);
    out.clear();
    s.take(3.0, nullptr, out);
    ASSERT_EQ(out.size(), 1u);  // the stick springs back to the middle
    // The stick has no release event of its own; letting go is another PadStick event at zero.
    EXPECT_EQ(out[0].type, T::PadStick);
    EXPECT_EQ(out[0].position.x, 0);
    EXPECT_TRUE(s.finished());
}

}  // namespace
