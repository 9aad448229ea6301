// The football menus: the two general buttons and their action slots, the options menu with the
// music and sound switch, the control layouts and the surrender, and the teams board's reset.
#include "game/modes/football/UIManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/store/ProgressStore.h"
#include "engine/ui/UiRect.h"
#include "tests/game/modes/football/FootballRig.h"

using namespace vox;
using footballtest::FootballRig;
using game::UIManager;

namespace {

// Notes the time scale at the moment its object is shown (the result panel, when the match ends).
struct TimeScaleProbe : Behaviour {
    // No test expects −1, so a probe that is never enabled cannot pass for one that saw the time
    // scale at 1.
    double seen = -1;
    void onEnable() override { seen = object().world().time().timeScale; }
};

struct MenusTest : ::testing::Test {
    // Declared before the rig because members are destroyed in reverse order: the rig, built on
    // this harness, has to go first.
    vox::testing::Harness h;
    std::unique_ptr<FootballRig> rig;

    // Anything the menus should find in the store at start-up has to be written before this call.
    // A test that starts a second time drops the old rig first, since make_unique would otherwise
    // build the new one while the old one still exists.
    void start(float matchTime = 90, bool held = false) {
        rig = std::make_unique<FootballRig>(h, matchTime, held);
        h.step();
    }
    UIManager& ui() { return *rig->ui; }
    std::string play() { return ui().playActionName(); }
    std::string back() { return ui().backActionName(); }
    bool shown(const ObjectHandle& o) { return rig->shown(o); }
    // Which layouts are shown and which button images are marked, as "10" / "on off".
    std::string layouts() {
        // One digit per layout, then the sprite of each button after a space: the first of two
        // layouts chosen gives "10 fb_on fb_off".
        std::string s;
        for (auto& l : ui().controlTypes) s += l->activeSelf() ? '1' : '0';
        for (auto& b : ui().controlTypesButtonImg) s += " " + b->sprite();
        return s;
    }
};

TEST_F(MenusTest, TheSceneOpensWithTheMatchHeldBehindTheOpeningScreen) {
    start(90, /*held=*/true);
    EXPECT_EQ(play(), "PlayGame");
    EXPECT_EQ(back(), "ShowBoard");
    EXPECT_TRUE(shown(ui().opening));
    EXPECT_TRUE(shown(ui().inGame));
    EXPECT_TRUE(shown(ui().blackImage));
    EXPECT_EQ(rig->timeScale(), 0);
    // The footballers were placed at their own starting positions.
    EXPECT_NEAR(rig->player->position().x, FootballRig::kPlayerStart.x, 1e-4);
    EXPECT_NEAR(rig->computer->position().x, FootballRig::kComputerStart.x, 1e-4);
    // Time passing at time scale 0 takes nothing off the clock, so it still shows the full 90.
    rig->play(1);
    EXPECT_EQ(rig->clock(), "90");
}

// Play() and GoBack() do whatever their slots name at that moment, and each screen refills the
// slots. The steps below therefore depend on their order: the same Play() opens the board, then
// resumes, then restarts.
TEST_F(MenusTest, TheTwoGeneralButtonsFollowTheScreens) {
    start();
    ui().Play();  // the opening screen's Play: the teams board
    EXPECT_FALSE(shown(ui().opening));
    EXPECT_TRUE(shown(ui().teamsBoard));
    EXPECT_EQ(back(), "RemoveTeams");
    EXPECT_EQ(play(), "PlayGame");

    ui().ShowTeam();
    EXPECT_FALSE(shown(ui().teamsBoard));
    EXPECT_TRUE(shown(ui().team));
    ui().StartGame();  // the players screen's start button
    EXPECT_FALSE(shown(ui().team));
    EXPECT_TRUE(shown(ui().blackImage));
    EXPECT_EQ(play(), "ResumeGame");
    EXPECT_EQ(back(), "ShowBoard");

    ui().Play();  // the overlay's play button
    EXPECT_FALSE(shown(ui().blackImage));
    EXPECT_EQ(rig->timeScale(), 1);
    EXPECT_EQ(play(), "RestartMatch");

    // Some time and a goal come first, so that "0 : 0" and "90" below prove a reset and not merely
    // an untouched match.
    rig->play(3);
    rig->gc->ScoredAgainst(true);
    ui().Play();  // restart: a fresh match, held under the overlay
    EXPECT_EQ(rig->score(), "0 : 0");
    EXPECT_EQ(rig->clock(), "90");
    EXPECT_TRUE(shown(ui().blackImage));
    EXPECT_EQ(rig->timeScale(), 0);
    EXPECT_EQ(play(), "ResumeGame");

    // The slot holds ResumeGame here, so this press lets the match run again, and going back is
    // tried from a running match and not from under the overlay.
    ui().Play();
    ui().GoBack();  // back to the teams board, the match objects put away
    EXPECT_FALSE(shown(ui().inGame));
    EXPECT_TRUE(shown(ui().teamsBoard));
    EXPECT_FALSE(rig->ball->activeSelf());
    EXPECT_FALSE(rig->player->activeSelf());
    EXPECT_EQ(back(), "RemoveTeams");
}

TEST_F(MenusTest, ANewPlayerGetsLayoutOneAndAChosenLayoutIsKept) {
    start();
    EXPECT_EQ(layouts(), "10 fb_on fb_off");
    // Layouts are numbered from 1 while the list is indexed from 0: choosing 2 shows
    // controlTypes[1], hence "01".
    ui().ChooseControl(2);
    EXPECT_EQ(layouts(), "01 fb_off fb_on");
    EXPECT_EQ(progressStore(h.engine()).readInt("controlTypes"), 2);
    EXPECT_TRUE(rig->sounds->buttonClick->playing());

    // The rig is released before the restart because its objects belong to the run that ends
    // there. The stored choice outlives the restart, which is what the second start relies on.
    rig.reset();
    h.restart();
    start();
    EXPECT_EQ(layouts(), "01 fb_off fb_on");

    // A layout that does not exist hides them all and stores nothing.
    ui().ChooseControl(3);
    EXPECT_EQ(layouts(), "00 fb_off fb_off");
    // Still the 2 from before: the refused 3 must not replace a layout that works.
    EXPECT_EQ(progressStore(h.engine()).readInt("controlTypes"), 2);
}

TEST_F(MenusTest, TheMusicAndSoundSwitchGoesThroughItsThreeStates) {
    start();
    SoundSource& music = *rig->sounds->music.get();
    music.play();
    auto icons = [&] {
        return ui().musicAndSoundImg[0]->sprite() + " " + ui().musicAndSoundImg[1]->sprite();
    };
    rig->silenceAll();
    // Started again after the silencing, so that the stop checked below can only come from the
    // switch, and the click only from the press.
    music.play();

    // The cycle for music and sound is on/on, off/on, off/off and back to on/on. The two icons
    // change together at every press.
    ui().MusicAndSound();
    EXPECT_EQ(icons(), "icon_sound icon_sound");
    // The default of −1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(progressStore(h.engine()).readInt("music", -1), 0);
    EXPECT_FALSE(music.playing());
    EXPECT_TRUE(rig->sounds->buttonClick->playing());

    rig->silenceAll();
    ui().MusicAndSound();
    EXPECT_EQ(icons(), "icon_mute icon_mute");
    EXPECT_EQ(progressStore(h.engine()).readInt("sound", -1), 0);
    // This press turns the sound off, and its own click is already silent.
    EXPECT_FALSE(rig->sounds->buttonClick->playing());

    ui().MusicAndSound();
    EXPECT_EQ(icons(), "icon_music icon_music");
    EXPECT_EQ(progressStore(h.engine()).readInt("music", -1), 1);
    EXPECT_EQ(progressStore(h.engine()).readInt("sound", -1), 1);
    EXPECT_TRUE(music.playing());
    // The press that brings the sound back makes no click either.
    EXPECT_FALSE(rig->sounds->buttonClick->playing());
}

TEST_F(MenusTest, TheSwitchStartsOnWhatThePlayerChoseLastTime) {
    struct Case {
        int music, sound;
        const char* icon;
        bool musicPlays;
    };
    // Music on with sound off is left out, because the switch never reaches that pair.
    for (const Case& c : {Case{1, 1, "icon_music", true}, Case{0, 1, "icon_sound", false},
                          Case{0, 0, "icon_mute", false}}) {
        SCOPED_TRACE(c.icon);
        rig.reset();
        h.restart();
        // Both keys are written between the restart and the start, because the icon and the music
        // are settled while the scene starts.
        progressStore(h.engine()).writeInt("music", c.music);
        progressStore(h.engine()).writeInt("sound", c.sound);
        start();
        EXPECT_EQ(ui().musicAndSoundImg[0]->sprite(), c.icon);
        EXPECT_EQ(rig->sounds->music->playing(), c.musicPlays);
    }
}

TEST_F(MenusTest, TheOptionsPauseAndTheirPagesReplaceEachOther) {
    start();
    ui().Setting();
    EXPECT_TRUE(shown(ui().settingMenu));
    EXPECT_EQ(rig->timeScale(), 0);
    // The back slot changes to Resume while the options are open, so the general back button
    // closes them and does not leave for the board.
    EXPECT_EQ(back(), "Resume");
    ui().ControlBtn();
    EXPECT_FALSE(shown(ui().setting));
    EXPECT_TRUE(shown(ui().chooseControl));
    // Confirming the layout page closes the whole menu and resumes the match, not just the page.
    ui().Yes2Btn();
    EXPECT_EQ(rig->timeScale(), 1);
    EXPECT_FALSE(shown(ui().settingMenu));
    EXPECT_FALSE(shown(ui().chooseControl));
    EXPECT_TRUE(shown(ui().setting));  // the next opening starts on the main page
    EXPECT_EQ(back(), "ShowBoard");

    ui().Setting();
    ui().Surrender();
    EXPECT_TRUE(shown(ui().confirm));
    ui().NoBtn();
    EXPECT_FALSE(shown(ui().confirm));
    EXPECT_TRUE(shown(ui().setting));
    ui().GoBack();  // Resume
    EXPECT_FALSE(shown(ui().settingMenu));
    EXPECT_EQ(rig->timeScale(), 1);
    // Answering No leaves the match undecided, so it simply goes on after the menu closes.
    EXPECT_FALSE(rig->gc->EndMatch());
}

TEST_F(MenusTest, TheOptionsRefuseToOpenOnceTheMatchHasEnded) {
    // A match time of 1 lets the clock run out within the three seconds waited below.
    start(1);
    ASSERT_TRUE(h.stepUntil([&] { return rig->gc->EndMatch(); }, 3));
    // Silenced after the final whistle, so a click heard later could only come from Setting().
    rig->silenceAll();
    ui().Setting();
    EXPECT_FALSE(shown(ui().settingMenu));
    EXPECT_EQ(rig->timeScale(), 1);
    EXPECT_EQ(back(), "ShowBoard");
    EXPECT_FALSE(rig->sounds->buttonClick->playing());
}

TEST_F(MenusTest, AConfirmedSurrenderRestoresTheTimeBeforeTheMatchEnds) {
    start();
    // The time scale read after YesBtn() would be 1 in either order. The probe records it as the
    // in-game buttons are shown at the end of the match: had the match ended before the pause was
    // lifted, it would have seen 0.
    auto* probe = rig->ui->inGameButtons->add<TimeScaleProbe>();
    ui().Setting();
    ui().Surrender();
    ui().YesBtn();
    EXPECT_EQ(probe->seen, 1);
    EXPECT_TRUE(rig->gc->EndMatch());
    EXPECT_EQ(rig->result(), "YOU LOSE !");
    EXPECT_EQ(rig->timeScale(), 1);
    EXPECT_FALSE(shown(ui().settingMenu));
    EXPECT_FALSE(shown(ui().confirm));
    EXPECT_TRUE(shown(ui().setting));
    EXPECT_EQ(back(), "ShowBoard");
}

TEST_F(MenusTest, BackToTheBoardResetsIt) {
    start();
    std::vector<UIManager::Character> slots;
    // Each slot is a child of the team screen and holds its body image in a child of its own. The
    // checks below go from the image up to its parent because the whole slot is hidden, not just
    // the picture.
    for (int i = 0; i < 8; ++i) {
        Object* slot = h.world().create("Slot" + std::to_string(i), ui().team.get());
        UIManager::Character c;
        c.body = h.world().create("Body", slot)->add<Image>();
        slots.push_back(c);
    }
    ui().characters = slots;
    // The order matters: index 0 is the computer's label and index 1 the player's, as the checks
    // after the reset show.
    ui().otherSprites = {"fb_label_ai", "fb_label_player"};
    ui().playerLabel = rig->image("PlayerLabel", "x");
    ui().AILabel = rig->image("AILabel", "x");
    ui().chosenPlayerTeam = rig->image("PlayerTeam", "team_bra_body");
    ui().chosenAITeam = rig->image("AITeam", "team_ger_body");
    ui().teamEmpty = "fb_team_empty";
    ui().playBtn = rig->image("PlayBtn", "x");
    ui().check = "fb_check";
    // Deliberately not the 160 by 160 expected later, so the size has to come from the reset.
    ui().playBtn->object().add<UiRect>()->setSize({10, 10});

    ui().GoBack();  // ShowBoard
    EXPECT_EQ(ui().playerLabel->sprite(), "fb_label_player");
    EXPECT_EQ(ui().AILabel->sprite(), "fb_label_ai");
    EXPECT_EQ(ui().chosenPlayerTeam->sprite(), "fb_team_empty");
    EXPECT_EQ(ui().chosenAITeam->sprite(), "fb_team_empty");
    EXPECT_EQ(ui().playBtn->sprite(), "fb_check");
    EXPECT_EQ(ui().playBtn->object().get<UiRect>()->size(), (Vec2{160, 160}));
    for (auto& c : ui().characters) EXPECT_FALSE(c.body->object().parent()->activeSelf());

    ui().ShowTeam();  // the squad is back on the players screen
    for (auto& c : ui().characters) EXPECT_TRUE(c.body->object().parent()->activeSelf());
}

}  // namespace
