// A small football match built in code for the match controller and menu tests: the controller,
// the menus with their panels and texts, the sound holder with its ten sources, a ball with a
// body, two footballers with animators and the reward display in the result panel. No goals,
// no opponent: the tests score and press for themselves. The match is under way from the first
// frame, as after the player's ▶ on the overlay (`held` keeps it waiting for that press).
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/modes/football/GameController.h"
#include "game/modes/football/RandomGiveMonets.h"
#include "game/modes/football/SoundManager.h"
#include "game/modes/football/UIManager.h"

namespace footballtest {

using game::GameController;
using game::SoundManager;
using game::UIManager;

// The player's ▶ on the overlay, pressed as the first frame starts (after the menus' own start,
// which holds the match).
struct PressPlay : vox::Behaviour {
    // Filled in by the rig's constructor before a frame runs, because `onStart` uses it without a
    // check.
    vox::Ref<UIManager> ui;
    void onStart() override {
        if (vox::Object* overlay = ui->blackImage.get()) overlay->setActive(false);
        // With the scale still at 0 the match clock would not move and `play()` would step no
        // frames.
        object().world().time().timeScale = 1;
    }
};

// Holds plain pointers into the harness's world and owns none of the objects. It must not be used
// once the harness is gone, so a test that replaces its harness drops the rig first. The
// constructor steps no frame, which leaves a test free to add components or change fields before
// the first `step()` starts the match.
struct FootballRig {
    vox::testing::Harness& h;
    vox::Object* ball = nullptr;
    vox::Object* player = nullptr;
    vox::Object* computer = nullptr;
    GameController* gc = nullptr;
    UIManager* ui = nullptr;
    SoundManager* sounds = nullptr;
    game::RandomGiveMonets* reward = nullptr;

    // The two starts mirror each other, the player on the right and the computer on the left. The
    // match tests compare against them to see that a kick-off puts both footballers back.
    static constexpr vox::Vec3 kPlayerStart{4.5f, -2.9f, 0};
    static constexpr vox::Vec3 kComputerStart{-4.5f, -2.9f, 0};

    // `matchTime` is the length of the match in seconds. With `held` true the overlay is not
    // pressed away and the test has to start the clock itself.
    explicit FootballRig(vox::testing::Harness& harness, float matchTime = 90, bool held = false)
        : h(harness) {
        vox::World& w = h.world();
        w.create("Main Camera")->add<vox::Camera>();
        ball = w.create("Ball");
        ball->setTag("Ball");
        // Without gravity the ball stays where a test or a kick-off puts it, so positions can be
        // compared closely.
        ball->add<vox::Body>()->setGravityScale(0);
        ball->add<vox::Collider>()->setCircle(0.25f);
        player = footballer("Player", kPlayerStart);
        computer = footballer("PlayerComputer", kComputerStart);

        vox::Object* holder = w.create("SoundManager");
        sounds = holder->add<SoundManager>();
        // Runs parallel to `fields` below: the clip at index i goes to the source stored in field
        // i, for example index 4, "header", to `ballHit`. Add or move an entry in both lists
        // together, and keep the loop's count of 10 in step.
        const char* clips[] = {"footballMusic", "click",    "whistle", "jump",     "header",
                               "kick",          "crossbar", "goal",    "matchWon", "matchLost"};
        // Pointers to members let one loop fill ten separately named fields through
        // `sounds->*fields[i]`.
        vox::Ref<vox::SoundSource> SoundManager::*fields[] = {
            &SoundManager::music,       &SoundManager::buttonClick, &SoundManager::referee,
            &SoundManager::jump,        &SoundManager::ballHit,     &SoundManager::ballKick,
            &SoundManager::crossBarHit, &SoundManager::goal,        &SoundManager::matchWon,
            &SoundManager::matchLost};
        for (size_t i = 0; i < 10; ++i) {
            auto* s = w.create(clips[i], holder)->add<vox::SoundSource>();
            s->setClipName(clips[i]);
            if (i == 0) s->setLoop(true);
            sounds->*fields[i] = s;
        }

        gc = w.create("GameController")->add<GameController>();
        // Five colours, as many as the controller picks from; the sky test adds a sixth to show
        // that it is left alone.
        gc->skyColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
        gc->ball = ball->handle();
        gc->player = player->handle();
        gc->playerComputer = computer->handle();
        // Bare objects with no collider or tag, so a ball placed near them scores nothing by
        // itself; tests call `ScoredAgainst` instead.
        gc->targetLeft = w.create("GoalLeft")->handle();
        gc->targetRight = w.create("GoalRight")->handle();
        // Kick-off spots. The ball goes to `posLeft` when the computer has conceded and to
        // `posRight` when the player has; the different x values let a test tell which was used.
        gc->posLeft = {-2, 0.5f, 0};
        gc->posCenter = {0, 1, 0};
        gc->posRight = {2, 0.5f, 0};
        // Has to be set before the first frame, when the clock text takes its starting value from
        // it.
        gc->matchTime = matchTime;
        gc->PauseMenu = panel("PauseMenu", false);

        ui = w.create("UIManager")->add<UIManager>();
        ui->opening = panel("Opening", true);
        ui->teamsBoard = panel("TeamsBoard", false);
        ui->team = panel("Team", false);
        ui->inGame = panel("InGame", false);
        ui->blackImage = panel("BlackImage", false);
        ui->settingMenu = panel("SettingMenu", false);
        // Its own flag is on although its parent `SettingMenu` is off, so it appears as soon as
        // the menu is opened.
        ui->setting = panel("Setting", true, ui->settingMenu);
        ui->confirm = panel("Confirm", false, ui->settingMenu);
        ui->chooseControl = panel("ChooseControl", false, ui->settingMenu);
        ui->controlTypeObj = panel("Controls", true, ui->inGame);
        ui->inGameButtons = panel("Result", false, ui->inGame);
        // Both lists grow in the same pass, so an index means the same layout in `controlTypes`
        // and in `controlTypesButtonImg`.
        for (int i = 1; i <= 2; ++i) {
            ui->controlTypes.push_back(
                panel("Layout" + std::to_string(i), true, ui->controlTypeObj));
            ui->controlTypesButtonImg.push_back(
                image("Type" + std::to_string(i) + "Btn", "fb_off"));
        }
        ui->on = "fb_on";
        ui->off = "fb_off";
        ui->musicSprite = "icon_music";
        ui->soundSprite = "icon_sound";
        ui->muteSprite = "icon_mute";
        ui->musicAndSoundImg = {image("MusicIcon", "icon_music"),
                                image("MusicIcon2", "icon_music")};
        ui->timeText = text("TimeText");
        ui->matchScore = text("MatchScore");
        ui->notify = text("Notify");
        ui->goldCupSprite = "fb_cup_gold";
        ui->silverCupSprite = "fb_cup_silver";
        ui->cupAI = image("CupAI", "");
        ui->cupPlayer = image("CupPlayer", "");

        // Sits under the result panel, which starts inactive, so the reward does not become active
        // in the scene until a match has ended and the panel opens.
        vox::Object* rewardObject = w.create("Reward", ui->inGameButtons.get());
        reward = rewardObject->add<game::RandomGiveMonets>();
        reward->GivedMonets = rewardObject->add<vox::Text>();
        // Created after `UIManager` because it has to undo the hold which the menus' start puts on
        // the match.
        if (!held) w.create("PressPlay")->add<PressPlay>()->ui = ui;
    }

    // The animator is needed by `flag()`, which reads "Cry" and "Celebrate" from it without
    // checking that it exists.
    vox::Object* footballer(const std::string& name, vox::Vec3 at) {
        vox::Object* o = h.world().create(name);
        o->setPosition(at);
        o->add<vox::Body>()->setGravityScale(0);
        o->add<vox::Collider>()->setBox({0.7f, 1.0f});
        o->add<vox::Animator>();
        return o;
    }
    // The default empty handle makes a panel without a parent. A handle is returned because the
    // controller and the menus keep their panels as handles.
    vox::ObjectHandle panel(const std::string& name, bool active, vox::ObjectHandle parent = {}) {
        vox::Object* o = h.world().create(name, parent.get());
        o->setActive(active);
        return o->handle();
    }
    vox::Image* image(const std::string& name, const std::string& sprite) {
        auto* i = h.world().create(name)->add<vox::Image>();
        i->setSprite(sprite);
        return i;
    }
    vox::Text* text(const std::string& name) { return h.world().create(name)->add<vox::Text>(); }

    // Reads.
    std::string clock() const { return ui->timeText->text(); }
    // The computer's goals come first: "0 : 1" means that the player leads.
    std::string score() const { return ui->matchScore->text(); }
    std::string result() const { return ui->notify->text(); }
    // Looks at the panel's own flag and not at its parents, so a panel that is on inside a hidden
    // menu still counts as shown.
    bool shown(const vox::ObjectHandle& panel) const { return panel->activeSelf(); }
    bool flag(vox::Object* who, const char* name) const {
        return who->get<vox::Animator>()->getBool(name);
    }
    double timeScale() { return h.time().timeScale; }
    // Every sound source, as (field name, source).
    std::vector<vox::SoundSource*> sources() const {
        return {sounds->music.get(),       sounds->buttonClick.get(), sounds->referee.get(),
                sounds->jump.get(),        sounds->ballHit.get(),     sounds->ballKick.get(),
                sounds->crossBarHit.get(), sounds->goal.get(),        sounds->matchWon.get(),
                sounds->matchLost.get()};
    }
    // Called just before an action, so that a source found playing afterwards was started by that
    // action and not by the opening whistle or an earlier goal.
    void silenceAll() {
        for (vox::SoundSource* s : sources()) s->stop();
    }
    // Steps `seconds` of scaled game time, however many frames that takes (none at scale 0).
    void play(double seconds) { h.stepSeconds(seconds); }
};

}  // namespace footballtest
