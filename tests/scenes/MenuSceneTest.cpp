// The main menu as a player uses it: the name, the play counters, the mode buttons, the back
// key, the account reload and the services corner.
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/WorldText.h"
#include "engine/services/InstallId.h"
#include "engine/services/RealtimeService.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "game/shell/BackAndroid.h"
#include "game/shell/SocialButtonOpener.h"
#include "game/shell/Toast.h"
#include "game/shell/UserName.h"
#include "tests/scenes/MenuTestSupport.h"

using namespace vox;

namespace {

// Drives the shipped menu through clicks, typed text and key presses, then compares three places
// that must agree: the progress store, the labels on screen and, for the name, the realtime
// service. Values a test wants the menu to start from go into the store before enterMenu(), and
// what the menu writes is read back from the same store. Some effects show at once and others only
// after h.step(), so the steps between an action and its check matter. restart() stands for a new
// launch that keeps what was stored, while play() presses a mode's button and returns to the menu
// if the press left it.
struct MenuSceneTest : ::testing::Test, voxtest::ShippedGame {
    // Presses a mode's play button; a mode that opened is left again for the menu.
    void play(const std::string& button) {
        // A failed ASSERT returns from this helper only, so the calling test carries on with its
        // next line.
        ASSERT_TRUE(vox::testing::click(h, button)) << button;
        h.step();
        // A press whose scene cannot be opened leaves the menu up, and then there is nothing to
        // come back from. Otherwise the menu is entered again so that the next press finds its
        // button.
        if (scene() != "Menu") {
            ASSERT_TRUE(enterMenu());
        }
    }
};

TEST_F(MenuSceneTest, FirstLaunchMakesANameAndTheNextKeepsIt) {
    ASSERT_TRUE(enterMenu());
    std::string name = progressStore(h.engine()).readString("name");
    std::smatch m;
    // The suffix is 0 or a number of one to three digits without leading zeros: "Крумпо0" and
    // "Крумпо42" match, "Крумпо007" does not. The match results point into name, so that string
    // must stay alive and unchanged while m is used.
    ASSERT_TRUE(std::regex_match(name, m, std::regex("Крумпо(0|[1-9][0-9]{0,2})"))) << name;
    // The pattern alone would still let 999 through, so the upper bound is checked on the captured
    // number.
    EXPECT_LE(std::stoi(m[1]), 998);
    EXPECT_EQ(textOf("Name2"), name);
    EXPECT_EQ(h.component<TextField>("NameField")->text(), name);
    // The realtime service knows the player by that name, and by the install's id.
    h.step();
    EXPECT_EQ(realtime(h.engine()).nickname(), name);
    EXPECT_EQ(realtime(h.engine()).auth().userId, installId(progressStore(h.engine())));
    EXPECT_EQ(realtime(h.engine()).state(), RealtimeState::Connected);

    // The second launch is compared with the name saved from the first, so making a new name or
    // resetting the stored one would fail here.
    restart();
    ASSERT_TRUE(enterMenu());
    EXPECT_EQ(progressStore(h.engine()).readString("name"), name);
    EXPECT_EQ(textOf("Name2"), name);
}

TEST_F(MenuSceneTest, AnEmptyStoredNameStaysEmpty) {
    progressStore(h.engine()).writeString("name", "");
    ASSERT_TRUE(enterMenu());
    h.step();
    EXPECT_EQ(textOf("Name2"), "");
    EXPECT_EQ(progressStore(h.engine()).readString("name"), "");
    // The first-launch test sees Connected after the same single step, so the different state here
    // comes from the name and not from too short a wait.
    EXPECT_NE(realtime(h.engine()).state(), RealtimeState::Connected);
}

TEST_F(MenuSceneTest, SixteenWideLettersOfANameStayInsideTheNamePanel) {
    progressStore(h.engine()).writeString("name", "ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ");
    ASSERT_TRUE(enterMenu());
    Rect name = h.component<Text>("Name2")->rect();
    OffscreenCanvas& c = vox::testing::renderFrame(h);
    int spilled = 0;  // the name's white letters past its box, towards the title
    // Scans a strip 80 pixels wide that starts at the right edge of the label's box and covers its
    // height. The edges are cut to whole pixels: a box ending at x = 300.6 is scanned from 300 to
    // 379.
    for (int y = int(name.y); y < int(name.y + name.h); ++y)
        for (int x = int(name.x + name.w); x < int(name.x + name.w) + 80; ++x) {
            Rgba8 p = c.pixel(x, y);
            // Only nearly white pixels count, with all three channels above 230, so the coloured
            // background beside the box is not taken for lettering.
            if (p.r > 230 && p.g > 230 && p.b > 230) ++spilled;
        }
    EXPECT_EQ(spilled, 0);
}

TEST_F(MenuSceneTest, AStoredNameLongerThanTheFieldSurvivesLaunchesAndTypingStaysLimited) {
    const std::string longName = "АлександрКонстантинов";  // 21 letters, the field takes 16
    progressStore(h.engine()).writeString("name", longName);
    // The first pass shows whether loading cuts the name on screen or in the store. The second
    // starts from whatever the first left behind, so a shortened name written back late would show
    // up there.
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_TRUE(enterMenu());
        h.step();
        EXPECT_EQ(progressStore(h.engine()).readString("name"), longName) << "launch " << launch;
        EXPECT_EQ(textOf("Name2"), longName);
        restart();
    }
    // What the player types is still held to the field's limit.
    ASSERT_TRUE(enterMenu());
    ASSERT_TRUE(vox::testing::click(h, "NameField"));
    // Empties the field first, because the 21 letters already in it are past the limit and would
    // leave no room for typing.
    h.component<TextField>("NameField")->setText("");
    vox::testing::typeText(h, "Абвгдеёжзийклмнопрст");
    vox::testing::pressKey(h, Key::Return);
    // Twenty letters were typed and the first sixteen are kept, so "прст" is dropped. The limit
    // counts letters and not bytes, as each of these Cyrillic letters takes two bytes in UTF-8.
    EXPECT_EQ(progressStore(h.engine()).readString("name"), "Абвгдеёжзийклмно");
}

TEST_F(MenuSceneTest, TypingANameStoresAndShowsIt) {
    ASSERT_TRUE(enterMenu());
    ASSERT_TRUE(vox::testing::click(h, "NameField"));
    // The pointer is used again in the loop below, which works because this test never reloads the
    // menu; entering it again would replace the field.
    auto* field = h.component<TextField>("NameField");
    field->setText("");
    vox::testing::typeText(h, "Вася");
    vox::testing::pressKey(h, Key::Return);
    EXPECT_EQ(progressStore(h.engine()).readString("name"), "Вася");
    EXPECT_EQ(textOf("Name2"), "Вася");
    // The store and the label are checked straight after Return, but the realtime nickname is
    // given one more frame to follow.
    h.step();
    EXPECT_EQ(realtime(h.engine()).nickname(), "Вася");

    // A name cleared (or only blanks) is refused: the old one stays in the header and the field.
    for (const char* blank : {"", "   "}) {
        ASSERT_TRUE(vox::testing::click(h, "NameField"));
        field->setText("");
        vox::testing::typeText(h, blank);
        vox::testing::pressKey(h, Key::Return);
        EXPECT_EQ(progressStore(h.engine()).readString("name"), "Вася") << "'" << blank << "'";
        EXPECT_EQ(textOf("Name2"), "Вася");
        // The field was emptied by the test itself, so this holds only if the refusal writes the
        // old name back into it.
        EXPECT_EQ(field->text(), "Вася");
    }
}

TEST_F(MenuSceneTest, FivePressesOfSkateCountFiveUnderTheCyrillicKey) {
    ASSERT_TRUE(enterMenu());
    for (int i = 0; i < 5; ++i) play("SkatePlay");
    h.step();
    // The escape is the Cyrillic letter that looks like a Latin C, spelled out so that the
    // difference can be seen. The fallback of -1 keeps a missing key apart from a stored 0.
    EXPECT_EQ(progressStore(h.engine()).readInt("Skate\u0421lick", -1), 5);
    EXPECT_FALSE(progressStore(h.engine()).contains("SkateClick"));  // the Latin C is another key
    EXPECT_EQ(textOf("SkatePlayed"), "сыграно раз в этот режим: 5");
    // This total counts presses of the mode buttons together; it equals the skate count here
    // because no other mode was pressed.
    EXPECT_EQ(progressStore(h.engine()).readInt("clik"), 5);
    EXPECT_EQ(textOf("Klik"), "clicked 5/999999 :)");
}

TEST_F(MenuSceneTest, CountersShowWhatIsStored) {
    progressStore(h.engine()).writeInt("clik", 12);
    progressStore(h.engine()).writeInt("clik1", 3);
    progressStore(h.engine()).writeInt("clik2", 4);
    // The largest 32-bit int, so the press further down has no room to count up: adding one would
    // overflow, which is undefined for a signed int.
    progressStore(h.engine()).writeInt("football", 2147483647);
    ASSERT_TRUE(enterMenu());
    EXPECT_EQ(textOf("Klik"), "clicked 12/999999 :)");
    EXPECT_EQ(textOf("VoiceJumpPlayed"), "сыграно раз в этот режим: 3");
    EXPECT_EQ(textOf("VoiceRunnerPlayed"), "сыграно раз в этот режим: 4");
    // A counter at the top stays there instead of wrapping round.
    play("FootballPlay");
    EXPECT_EQ(progressStore(h.engine()).readInt("football"), 2147483647);
}

TEST_F(MenuSceneTest, TheRecordsPanelShowsEveryMode) {
    // The four values all differ, so a row that read another mode's key would show the wrong
    // number.
    const std::pair<const char*, int> saved[] = {
        {"TOPSCORE", 12}, {"HighScore", 7}, {"Skate", 40}, {"Gols", 3}};
    for (auto [k, v] : saved) progressStore(h.engine()).writeInt(k, v);
    ASSERT_TRUE(enterMenu());
    h.step();
    EXPECT_EQ(textOf("JumpRecordValue"), "12");
    EXPECT_EQ(textOf("RunnerRecordCaption"), "бег");
    EXPECT_EQ(textOf("RunnerRecordValue"), "7");
    EXPECT_EQ(textOf("SkateRecordValue"), "40");
    EXPECT_EQ(textOf("GoalsValue"), "3");
}

TEST_F(MenuSceneTest, AModeWithoutARecordSaysSo) {
    // Records for two modes only: the other two show a dimmed dash, not a score of 0.
    progressStore(h.engine()).writeInt("TOPSCORE", 12);
    progressStore(h.engine()).writeInt("Skate", 40);
    ASSERT_TRUE(enterMenu());
    h.step();
    const std::pair<const char*, const char*> rows[] = {{"JumpRecordValue", "12"},
                                                        {"RunnerRecordValue", "\u2014"},
                                                        {"SkateRecordValue", "40"},
                                                        {"GoalsValue", "\u2014"}};
    for (auto [name, shown] : rows) {
        EXPECT_EQ(textOf(name), shown) << name;
        Text* t = h.component<Text>(name);
        ASSERT_TRUE(t) << name;
        // Compares two conditions, so it works both ways: the dash must be see-through and a real
        // record must have full alpha. The std::string is needed because comparing two char
        // pointers would compare addresses.
        EXPECT_EQ(t->color().a < 1.0f, std::string(shown) == "\u2014") << name << " dimmed";
    }
    // A key that was never written reads as the fallback -1, while a 0 saved by the panel would
    // read as 0 and fail.
    EXPECT_EQ(progressStore(h.engine()).readInt("HighScore", -1), -1) << "showing the panel wrote a key";
}

TEST_F(MenuSceneTest, ScoreLabelWithNoPreferenceFile) {
    ASSERT_TRUE(enterMenu());
    auto* label = h.component<WorldText>("ScoreLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Score: 0");
}

TEST_F(MenuSceneTest, AModeStillToComeLogsAndTheMenuStays) {
    ASSERT_TRUE(enterMenu());
    for (const char* mode : {"GameScene", "Football", "Skate"}) {
        // Only modes without a scene are pressed; one that exists would open and take the menu
        // away.
        if (h.engine().scenes().exists(mode)) continue;
        // Drops the errors of earlier passes, so the message found below belongs to this press.
        h.clearLog();
        // The runner's button does not follow its scene's name; the others do, as "Football" gives
        // "FootballPlay".
        std::string button =
            std::string(mode) == "GameScene" ? "VoiceRunnerPlay" : std::string(mode) + "Play";
        ASSERT_TRUE(vox::testing::click(h, button));
        h.step();
        EXPECT_TRUE(h.logged(std::string("scene not found: '") + mode + "'", LogLevel::Error))
            << mode;
        EXPECT_EQ(scene(), "Menu");
        EXPECT_NE(h.find("UserName"), nullptr);
    }
}

TEST_F(MenuSceneTest, BackKeyQuitsTheMenuAndGoesBackElsewhere) {
    ASSERT_TRUE(enterMenu());
    // Escape while typing a name only ends the typing; then back asks, and a second back quits.
    ASSERT_TRUE(vox::testing::click(h, "NameField"));
    vox::testing::pressKey(h, Key::Escape);
    EXPECT_FALSE(h.engine().quitRequested());
    EXPECT_FALSE(h.component<TextField>("NameField")->focused());
    vox::testing::pressKey(h, Key::Escape);
    EXPECT_FALSE(h.engine().quitRequested());
    // The first back press must bring up the question, which is what allows the next one to quit.
    EXPECT_NE(h.find("QuitAsk"), nullptr);
    vox::testing::pressKey(h, Key::Escape);
    EXPECT_TRUE(h.engine().quitRequested());

    // Anywhere else, a back key handler set to "Menu" brings the menu.
    restart();
    // The target scene is set before the move, because attach() takes over the handler and the
    // local pointer is empty afterwards.
    auto handler = std::make_unique<game::BackAndroid>();
    handler->ParentLeveleName = "Menu";
    h.world().create("Back")->attach(std::move(handler), typeid(game::BackAndroid));
    // One frame runs with the handler in the world before the key is pressed, and another after it
    // so that the scene change can happen.
    h.step();
    vox::testing::pressKey(h, Key::Escape);
    h.step();
    EXPECT_EQ(scene(), "Menu");
    EXPECT_FALSE(h.engine().quitRequested());
}

TEST_F(MenuSceneTest, ReloadShowsTheAccountPanelThenEntersTheMenuAgain) {
    ASSERT_TRUE(enterMenu());
    Object* before = h.find("UserName");
    // The raw pointer must not be used once the scene is gone, but the handle can still be asked
    // and turns false when its object is destroyed.
    ObjectHandle oldMenu = before->handle();
    EXPECT_EQ(h.find("LoadAcc"), nullptr);
    ASSERT_TRUE(vox::testing::click(h, "ReloadAccount"));
    EXPECT_NE(h.find("LoadAcc"), nullptr);
    progressStore(h.engine()).writeInt("clik", 40);  // as if another screen had counted
    // The two waits bracket the reload: the old menu is still there 2.8 s after the click and gone
    // by 3.2 s.
    h.stepSeconds(2.8);
    EXPECT_TRUE(oldMenu);
    h.stepSeconds(0.4);
    EXPECT_FALSE(oldMenu);
    EXPECT_EQ(scene(), "Menu");
    h.step();
    EXPECT_EQ(textOf("Klik"), "clicked 40/999999 :)");
    EXPECT_EQ(h.find("LoadAcc"), nullptr);
    // One realtime lobby still, now showing on the new menu's label.
    int lobbies = 0;
    // Objects already marked for destruction can still be listed, so the old menu's are left out
    // of the count.
    for (Object* o : h.world().objects())
        if (o->name() == "Realtime" && !o->destroying()) ++lobbies;
    EXPECT_EQ(lobbies, 1);
}

// The active button of the scene whose click runs `op` (the designer may name it anything).
Button* buttonFor(vox::testing::Harness& h, const std::string& op) {
    // One button may have several operations bound to its click, so its whole list is searched.
    // The first button with a match is returned, or null when there is none, which callers must
    // check.
    for (Button* b : h.world().findComponents<Button>())
        for (const OpBinding& binding : b->onClick().bindings.bindings)
            if (binding.op == op) return b;
    return nullptr;
}

TEST_F(MenuSceneTest, VoiceJumpOpensAndItsMenuButtonComesBack) {
    ASSERT_TRUE(enterMenu());
    ASSERT_TRUE(vox::testing::click(h, "VoiceJumpPlay"));
    h.step();
    ASSERT_EQ(scene(), "Game");
    EXPECT_EQ(progressStore(h.engine()).readInt("clik1"), 1);
    h.stepSeconds(2);
    // The menu button may sit in the pause panel: pause first when it is not on screen.
    if (!buttonFor(h, "LoadMenu"))
        if (Button* pause = buttonFor(h, "PauseGame")) pause->click();
    h.step();
    Button* menu = buttonFor(h, "LoadMenu");
    ASSERT_NE(menu, nullptr);
    // Calls click() on the component itself, since the button was found by its operation and its
    // object name is not known here.
    menu->click();
    h.step();
    EXPECT_EQ(scene(), "Menu");
    // The way out may have led through the pause, so the clock must be back at normal speed once
    // the menu is up.
    EXPECT_EQ(h.time().timeScale, 1.0);
    h.step();
    EXPECT_EQ(textOf("VoiceJumpPlayed"), "сыграно раз в этот режим: 1");
}

}  // namespace

namespace {

struct MenuSceneWideTest : ::testing::Test, voxtest::ShippedGame {};

TEST_F(MenuSceneWideTest, CameraScreenAndLinkButton) {
    ASSERT_TRUE(enterMenu());
    ASSERT_NE(Camera::main(h.world()), nullptr);
    // A ratio of 1.6 is 16:10, while the size requested below, 1920 by 1080, is about 1.78. The
    // camera's shape and the requested size are therefore separate expectations.
    EXPECT_FLOAT_EQ(Camera::main(h.world())->aspect(), 1.6f);
    Display* display = h.engine().module<Display>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->requestedWidth(), 1920);
    EXPECT_EQ(display->requestedHeight(), 1080);

    std::vector<std::string> opened;
    // Takes the place of the real opener: it records the address and reports success, so the click
    // can be checked without leaving the test. The vector is captured by reference and must
    // outlive the clicks.
    display->setLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_TRUE(vox::testing::click(h, "Community"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://voxarcade.example/community"});
    EXPECT_EQ(game::Toast::showing(), "Открываем ссылку…");

    // A link button the designer left at its blank default opens nothing, and says so.
    auto* opener = h.find("Community")->get<game::SocialButtonOpener>();
    opener->url = " ";
    opener->openURL();
    // Still the single entry from the click above, so the blank address never reached the opener.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(h.logged("Refused to open link", LogLevel::Warning));
    EXPECT_EQ(game::Toast::showing(), "Не удалось открыть ссылку");
}

TEST_F(MenuSceneWideTest, TheLobbyLabelShowsThePlayerOnline) {
    ASSERT_TRUE(enterMenu());
    h.step();
    // The name is made up at launch, so the expected label is built from the store instead of
    // being spelled out.
    EXPECT_EQ(textOf("Lobby"), "в сети: " + progressStore(h.engine()).readString("name"));
}

}  // namespace
