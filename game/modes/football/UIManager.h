// The screens of the football scene: the opening screen, the teams board and players screen, the
// in-match display (clock, score, on-screen controls, result text and cups), the dark overlay,
// and the options menu that pauses the match (music and sound switch, control layout, surrender
// with its confirmation). It starts the first match as soon as the scene starts.
//
// Two general buttons, Play and Back, run whatever the current screen has put in the two action
// slots; every screen change stores the next Play and Back action. The back key closes the
// options menu, resumes a paused match and pauses one in play; elsewhere it leaves the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/modes/football/TeamSpritesHolder.h"
#include "game/shell/BackStep.h"

namespace game {

class UIManager;

// The actions of the two general buttons: no arguments, no result.
using PlayDelegate = void (UIManager::*)();
using BackDelegate = void (UIManager::*)();

class UIManager : public vox::Behaviour, public BackStep {
  public:
    // One character slot of the players screen; the body image's parent is the slot itself.
    struct Character {
        vox::Ref<vox::Image> arm1;
        vox::Ref<vox::Image> arm2;
        vox::Ref<vox::Image> body;
        vox::Ref<vox::Image> head;
        void visitFields(vox::FieldVisitor& v);
    };

    static constexpr size_t kMinCharacters = 8;
    static constexpr size_t kMinSkyColors = 5;

    // The scene's menus. The first one keeps it; a second one destroys its own object.
    static UIManager* Instance() { return instance_.get(); }

    // Panels, shown and hidden as a whole.
    vox::ObjectHandle opening;
    vox::ObjectHandle teamsBoard;
    vox::ObjectHandle team;
    vox::ObjectHandle inGame;
    vox::ObjectHandle inGameButtons;
    vox::ObjectHandle blackImage;
    vox::ObjectHandle settingMenu;
    vox::ObjectHandle setting;
    vox::ObjectHandle confirm;
    vox::ObjectHandle controlTypeObj;
    vox::ObjectHandle chooseControl;
    std::vector<vox::ObjectHandle> controlTypes;

    // The music and sound switch: its icons and the three pictures of its states.
    std::vector<vox::Ref<vox::Image>> musicAndSoundImg;
    std::string musicSprite;
    std::string soundSprite;
    std::string muteSprite;
    // One button image per control layout, in the order of `controlTypes`.
    std::vector<vox::Ref<vox::Image>> controlTypesButtonImg;
    std::string on;
    std::string off;

    // The teams board.
    vox::Ref<vox::Image> playerLabel;
    vox::Ref<vox::Image> AILabel;
    std::vector<std::string> otherSprites;
    vox::Ref<vox::Image> chosenPlayerTeam;
    vox::Ref<vox::Image> chosenAITeam;
    std::string teamEmpty;
    vox::Ref<vox::Image> playBtn;
    std::string check;
    std::vector<Character> characters;

    // The in-match display.
    vox::Ref<vox::Text> timeText;
    vox::Ref<vox::Text> matchScore;
    std::string goldCupSprite;
    std::string silverCupSprite;
    vox::Ref<vox::Text> notify;
    // Where the result's cups show: the computer's beside its score, the player's beside theirs.
    vox::Ref<vox::Image> cupAI;
    vox::Ref<vox::Image> cupPlayer;

    PlayDelegate playDelegate = nullptr;
    BackDelegate backDelegate = nullptr;
    vox::Ref<TeamSpritesHolder> teamSpritesHolder;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    vox::Object* backTarget() override;
    void back() override;

    // The two general buttons.
    void Play();
    void GoBack();
    // The options menu and its pages.
    void Setting();
    void MusicAndSound();
    void ControlBtn();
    void ChooseControl(int type);
    void Yes2Btn();
    void Surrender();
    void YesBtn();
    void NoBtn();
    // From the teams board to the players screen, with the whole squad shown.
    void ShowTeam();
    // Into the match: the in-match display over the dark overlay, and a fresh match.
    void StartGame();
    // The result: `str` in the result text, the computer's cup `cup1` and the player's `cup2`.
    void SetCup(const std::string& cup1, const std::string& cup2, const std::string& str);

    // The names of the actions now in the two slots ("PlayGame", "ShowBoard" …).
    const char* playActionName() const { return actionName(playDelegate); }
    const char* backActionName() const { return actionName(backDelegate); }

  private:
    static const char* actionName(PlayDelegate action);
    void PlayGame();
    void ResumeGame();
    void RestartMatch();
    void ShowBoard();
    void RemoveTeams();
    void Resume();
    void CheckControlTypes();
    void showSoundState();
    void setTimeScale(float scale);
    void click();

    inline static vox::Ref<UIManager> instance_;
};

}  // namespace game
