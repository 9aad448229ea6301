// Widgets worked the way a player works them: clicks, holds, drags, choices and typing, through
// the input module and the scene file's bindings.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiModule.h"
#include "tests/support/Recorder.h"
#include "tests/support/ShowcaseContent.h"

using namespace vox;
using namespace vox::testing;
using voxtest::journal;
using voxtest::Recorder;

namespace {

// Drives the Widgets scene with simulated pointer, touch and key input, and reads the outcome from
// recorders and from the widgets themselves. A test presses a widget found by name, and the
// scene's bindings carry the event on: button clicks land in the journal as pings, while the hold
// button, the slider and the dropdown leave a number in a recorder's count. Each test has its own
// harness, but the journal is reached outside it, so SetUp clears it before loading the scene.
struct WidgetTest : ::testing::Test {
    Harness h{voxtest::showcaseContent()};
    void SetUp() override {
        journal().clear();
        ASSERT_FALSE(h.loadScene("Widgets"));
        h.step();
    }
    int pings() const { return int(std::count(journal().begin(), journal().end(), "t:ping")); }
    Recorder* target() { return h.component<Recorder>("Target"); }
    Recorder* other() { return h.component<Recorder>("Other"); }
    Vec2 at(const std::string& name) { return pressPointOf(h, name); }
};

TEST_F(WidgetTest, AClickOnAButtonCallsItsOperationOnce) {
    ASSERT_TRUE(click(h, "Ok"));
    EXPECT_EQ(pings(), 1);
    // More frames with no input must not raise the click again.
    h.step(5);
    EXPECT_EQ(pings(), 1);
}

TEST_F(WidgetTest, ReleasedAwayFromTheButtonIsNoClick) {
    Vec2 p = at("Ok");
    pointerDown(h, p);
    // The press did land on the button, so it is the place of the release that decides here.
    pointerMove(h, p + Vec2{0, 400});
    pointerUp(h, p + Vec2{0, 400});
    EXPECT_EQ(pings(), 0);
}

TEST_F(WidgetTest, AHoldButtonRaisesPressAndReleaseAndLooksPressed) {
    Vec2 p = at("Ok");
    pointerDown(h, p);
    EXPECT_EQ(other()->count, 1);
    EXPECT_TRUE(h.component<Button>("Ok")->pressed());
    h.step(10);
    EXPECT_EQ(other()->count, 1);
    pointerUp(h, p);
    EXPECT_EQ(other()->count, 0);
    EXPECT_FALSE(h.component<Button>("Ok")->pressed());
}

TEST_F(WidgetTest, AHeldButtonThatIsHiddenLetsGo) {
    pointerDown(h, at("Ok"));
    ASSERT_EQ(other()->count, 1);
    // No pointer-up is ever sent: the release has to come from the button being hidden, or the
    // game would go on seeing it as held.
    h.find("Ok")->setActive(false);
    h.step();
    EXPECT_EQ(other()->count, 0);
}

TEST_F(WidgetTest, FingersPressButtonsAndTwoFingersHoldTwoButtons) {
    using T = InputEvent::Type;
    touch(h, T::TouchBegin, 0, at("Labelled"));
    touch(h, T::TouchEnd, 0, at("Labelled"));
    EXPECT_EQ(pings(), 1);
    // One finger holds the hold button while another taps a second button.
    touch(h, T::TouchBegin, 3, at("Ok"));
    EXPECT_EQ(other()->count, 1);
    // Fingers are told apart by their number, so finger 4 coming and going must leave the hold of
    // finger 3 at 1.
    touch(h, T::TouchBegin, 4, at("Labelled"));
    touch(h, T::TouchEnd, 4, at("Labelled"));
    EXPECT_EQ(pings(), 2);
    EXPECT_EQ(other()->count, 1);
    touch(h, T::TouchEnd, 3, at("Ok"));
    EXPECT_EQ(other()->count, 0);
    EXPECT_EQ(pings(), 3);  // the hold button was also tapped: its release over it is a click
}

TEST_F(WidgetTest, ALabelPressesItsButtonAndAPanelBlocksWhatIsBehindIt) {
    ASSERT_TRUE(click(h, "Caption"));
    EXPECT_EQ(pings(), 1);
    // The click helper returns true even when a panel takes the press, so only the ping count
    // tells whether the button was reached.
    ASSERT_TRUE(click(h, "Covered"));
    EXPECT_EQ(pings(), 1);
    h.find("Cover")->setActive(false);
    h.step();
    ASSERT_TRUE(click(h, "Covered"));
    EXPECT_EQ(pings(), 2);
}

TEST_F(WidgetTest, ANonInteractableButtonDoesNothing) {
    h.component<Button>("Ok")->setInteractable(false);
    ASSERT_TRUE(click(h, "Ok"));
    EXPECT_EQ(pings(), 0);
    EXPECT_EQ(other()->count, 0);
}

TEST_F(WidgetTest, DraggingASliderRaisesValueChangedOnlyWhenTheValueChanges) {
    auto* s = h.component<Slider>("Volume");
    Rect r = s->rect();
    int changes = 0;
    // This counts the raises; the recorder's count holds the last value passed on, which is why
    // the drag ends with 11 here and 10 there.
    s->onValueChanged().listen(*target(), [&](const OpArg&) { ++changes; });
    // From the left end to the right in whole numbers: 0 (the press), then up to 10.
    drag(h, {r.x, r.center().y}, {r.x + r.w, r.center().y}, 20);
    EXPECT_EQ(s->value(), 10);
    EXPECT_EQ(target()->count, 10);
    EXPECT_EQ(changes, 11);  // 2→0, then each whole number up to 10 once
    s->setValue(10);
    s->setValue(99);  // clamped to 10: no change
    EXPECT_EQ(changes, 11);
    // The slider keeps whole numbers, so 3.4 becomes 3, and going from 10 to 3 is one more change.
    s->setValue(3.4f);
    EXPECT_EQ(s->value(), 3);
    EXPECT_EQ(changes, 12);
}

TEST_F(WidgetTest, ADropdownOpensAndAChoiceRaisesValueChangedWithItsIndex) {
    auto* d = h.component<Dropdown>("Choice");
    ASSERT_TRUE(click(h, "Choice"));
    ASSERT_TRUE(d->isOpen());
    Rect list = d->listRect();
    float row = list.h / 3;
    // Rows run down from the top edge, which is list.y + list.h. With rows 30 high the press lands
    // 75 below the top, in the middle of the third row, whose index is 2.
    clickAt(h, {list.center().x, list.y + list.h - row * 2.5f});  // the third option
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(d->selectedText(), "Третий");
    EXPECT_EQ(other()->count, 2);

    // Open and press elsewhere: the list closes, nothing is chosen and nothing behind is pressed.
    other()->count = -1;
    ASSERT_TRUE(click(h, "Choice"));
    ASSERT_TRUE(click(h, "Ok"));
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(pings(), 0);
}

TEST_F(WidgetTest, ATextFieldTakesCyrillicAndStopsAtItsLimit) {
    auto* f = h.component<TextField>("Name");
    ASSERT_TRUE(click(h, "Name"));
    ASSERT_TRUE(f->focused());
    typeText(h, "Крум");
    // Four of the five places are taken, so only "п" fits and the rest of the burst is dropped.
    typeText(h, "поXY");
    EXPECT_EQ(f->text(), "Крумп");  // five characters, ten bytes
    // Backspace takes away a whole character, here two bytes, and never leaves half of one.
    pressKey(h, Key::Backspace);
    EXPECT_EQ(f->text(), "Крум");
    typeText(h, "\x01\nя\xff");  // control characters and broken bytes are dropped
    EXPECT_EQ(f->text(), "Крумя");
    // Return ends the edit, and the finished text reaches the Echo label through the scene.
    pressKey(h, Key::Return);
    EXPECT_FALSE(f->focused());
    EXPECT_EQ(h.component<Text>("Echo")->text(), "Крумя");
}

TEST_F(WidgetTest, KeysGoToTheFieldWhileEditingAndAPressElsewhereEndsTheEdit) {
    auto* f = h.component<TextField>("Name");
    ASSERT_TRUE(click(h, "Name"));
    auto* in = h.engine().module<InputModule>();
    // Down and up are injected in separate frames so that keyDown can be asked while the key is
    // still held.
    in->inject(InputEvent::keyEvent(InputEvent::Type::KeyDown, Key::Escape));
    h.step();
    EXPECT_FALSE(in->keyDown(Key::Escape));  // leaving the field is not the back key
    EXPECT_FALSE(f->focused());
    in->inject(InputEvent::keyEvent(InputEvent::Type::KeyUp, Key::Escape));
    h.step();

    ASSERT_TRUE(click(h, "Name"));
    typeText(h, "Ира");
    // A press on another spot finishes the edit as Return does: the text is kept and passed on to
    // Echo.
    clickAt(h, {40, 40});
    EXPECT_FALSE(f->focused());
    EXPECT_EQ(h.component<Text>("Echo")->text(), "Ира");
}

TEST_F(WidgetTest, TheLimitHoldsWhatIsTypedNotWhatTheGameSets) {
    auto* f = h.component<TextField>("Name");
    f->setText("Александра");
    EXPECT_EQ(f->text(), "Александра") << "a text the game sets is kept whole";
    f->focus();
    vox::testing::typeText(h, "!");
    EXPECT_EQ(f->text(), "Александра") << "nothing more can be typed past the limit";
    f->setText("Ал");
    // Two characters are there already, so three more fit: "екс" goes in and the rest is dropped.
    vox::testing::typeText(h, "ександра");
    EXPECT_EQ(f->text(), "Алекс");
}

TEST_F(WidgetTest, ImageFillIsClampedAndNativeSizeFollowsTheSprite) {
    auto* img = h.component<Image>("Ok");
    img->setFillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->setFillAmount(-0.2f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
    // The size comes out as 100 canvas units for each sprite unit.
    img->setNativeSize();  // "button" is 4 × 1.2 units
    EXPECT_EQ(img->rect().size(), Vec2(400, 120));
}

}  // namespace
