// The football screens and the options menu.
#include "game/modes/football/UIManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/World.h"
#include "engine/store/ProgressStore.h"
#include "game/modes/football/GameConstants.h"
#include "game/modes/football/GameController.h"
#include "game/modes/football/SoundManager.h"

namespace game {

namespace {

void show(const vox::ObjectHandle& h) {
    if (vox::Object* o = h.get()) o->setActive(true);
}
void hide(const vox::ObjectHandle& h) {
    if (vox::Object* o = h.get()) o->setActive(false);
}
void setSprite(const vox::Ref<vox::Image>& image, const std::string& sprite) {
    if (vox::Image* i = image.get()) i->setSprite(sprite);
}

struct NamedAction {
    PlayDelegate fn;
    const char* name;
};

}  // namespace

void UIManager::Character::visitFields(vox::FieldVisitor& v) {
    v.field("arm1", arm1);
    v.field("arm2", arm2);
    v.field("body", body);
    v.field("head", head);
}

void UIManager::visitFields(vox::FieldVisitor& v) {
    v.field("opening", opening);
    v.field("teamsBoard", teamsBoard);
    v.field("team", team);
    v.field("inGame", inGame);
    v.field("inGameButtons", inGameButtons);
    v.field("blackImage", blackImage);
    v.field("settingMenu", settingMenu);
    v.field("setting", setting);
    v.field("confirm", confirm);
    v.field("controlTypeObj", controlTypeObj);
    v.field("chooseControl", chooseControl);
    v.field("controlTypes", controlTypes);
    v.field("musicAndSoundImg", musicAndSoundImg);
    // MusicAndSound reads the current state from the first of these images, so without one the
    // switch does nothing.
    if (musicAndSoundImg.empty()) v.invalid("musicAndSoundImg", "expected at least 1 image");
    v.field("musicSprite", musicSprite);
    v.field("soundSprite", soundSprite);
    v.field("muteSprite", muteSprite);
    v.field("controlTypesButtonImg", controlTypesButtonImg);
    // Button k shows whether layout k is chosen, so the two lists have to run in step.
    if (controlTypesButtonImg.size() != controlTypes.size())
        v.invalid("controlTypesButtonImg", "expected one image per control layout (" +
                                               std::to_string(controlTypes.size()) + ")");
    v.field("on", on);
    v.field("off", off);
    v.field("playerLabel", playerLabel);
    v.field("AILabel", AILabel);
    v.field("otherSprites", otherSprites);
    // RemoveTeams takes sprite 0 for the computer's label and sprite 1 for the player's.
    if (otherSprites.size() < 2) v.invalid("otherSprites", "expected at least 2 sprites");
    v.field("chosenPlayerTeam", chosenPlayerTeam);
    v.field("chosenAITeam", chosenAITeam);
    v.field("teamEmpty", teamEmpty);
    v.field("playBtn", playBtn);
    v.field("check", check);
    v.field("characters", characters);
    if (characters.size() < kMinCharacters)
        v.invalid("characters", "expected at least 8 character slots");
    v.field("timeText", timeText);
    v.field("matchScore", matchScore);
    v.field("goldCupSprite", goldCupSprite);
    v.field("silverCupSprite", silverCupSprite);
    v.field("notify", notify);
    v.field("cupAI", cupAI);
    v.field("cupPlayer", cupPlayer);
    v.field("teamSpritesHolder", teamSpritesHolder);
}

void UIManager::onCreate() {
    vox::keepFirstOrDestroyObject(instance_, this);
}

void UIManager::onStart() {
    if (instance_.get() != this) return;
    StartGame();
    CheckControlTypes();
    // Has to come after StartGame, which sets this to ResumeGame: the first press must lead from
    // the opening screen to the teams board, not into the match held behind it.
    playDelegate = &UIManager::PlayGame;
    showSoundState();
}

void UIManager::click() {
    SoundManager::Play(&SoundManager::buttonClick);
}

void UIManager::setTimeScale(float scale) {
    object().world().time().timeScale = scale;
}

// ---- the two general buttons ----------------------------------------------------------------

void UIManager::Play() {
    // The action may choose the next one while it runs. ResumeGame leaves RestartMatch here and
    // RestartMatch leaves ResumeGame, so one button alternates between starting the held match and
    // restarting it.
    if (playDelegate) (this->*playDelegate)();
    click();
}

void UIManager::GoBack() {
    if (backDelegate) (this->*backDelegate)();
    click();
}

// A member function pointer can be compared but carries no name, so the table is searched for it.
// An action that is not listed, or a null one, gives an empty string.
const char* UIManager::actionName(PlayDelegate action) {
    static const NamedAction names[] = {
        {&UIManager::PlayGame, "PlayGame"},         {&UIManager::ResumeGame, "ResumeGame"},
        {&UIManager::RestartMatch, "RestartMatch"}, {&UIManager::ShowBoard, "ShowBoard"},
        {&UIManager::RemoveTeams, "RemoveTeams"},   {&UIManager::Resume, "Resume"}};
    for (const NamedAction& a : names)
        if (a.fn == action) return a.name;
    return "";
}

// ---- the back key ---------------------------------------------------------------------------

namespace {
vox::Object* shownObject(const vox::ObjectHandle& h) {
    // An object whose own flag is on still counts as hidden when a parent is off.
    vox::Object* o = h.get();
    return o && o->activeInHierarchy() ? o : nullptr;
}
}  // namespace

// Finds what the back key acts on, topmost first: the options menu, then the pause menu, then a
// match in play. The result is null on the opening screen, on the teams board, under the dark
// overlay and after the end of a match.
vox::Object* UIManager::backTarget() {
    if (instance_.get() != this) return nullptr;
    if (vox::Object* menu = shownObject(settingMenu)) return menu;
    GameController* gc = GameController::Instance();
    if (!gc) return nullptr;
    if (vox::Object* pause = shownObject(gc->PauseMenu)) return pause;
    // A match in play: the match display up, the dark overlay lifted, the clock running.
    bool playing = shownObject(inGame) && !shownObject(blackImage) && !gc->EndMatch() &&
                   object().world().time().timeScale > 0;
    return playing ? &gc->object() : nullptr;
}

// Goes through the menus in the same order as backTarget. The last branch pauses without testing
// that a match is in play; that test is made in backTarget.
void UIManager::back() {
    if (shownObject(settingMenu)) {
        Resume();
        return;
    }
    GameController* gc = GameController::Instance();
    if (!gc) return;
    if (shownObject(gc->PauseMenu))
        gc->ResumeGame();
    else
        gc->PauseGame();
}

// ---- screens ----------------------------------------------------------------------------------

void UIManager::StartGame() {
    hide(team);
    // A new match never shows the last one's result (nor pays for it again as it appears).
    hide(inGameButtons);
    show(inGame);
    show(blackImage);
    playDelegate = &UIManager::ResumeGame;
    backDelegate = &UIManager::ShowBoard;
    if (GameController* gc = GameController::Instance()) {
        gc->ChangeSkyColor();
        gc->StartGame();
    }
    // Held under the overlay until ▶, as a restarted match is: nobody plays it before then, so
    // its clock must not run and the computer must not score. This holds the match behind the
    // opening screen and the teams board too.
    setTimeScale(0);
}

// Does not touch the time scale, so the match prepared by StartGame stays held behind the board.
void UIManager::PlayGame() {
    hide(opening);
    show(teamsBoard);
    backDelegate = &UIManager::RemoveTeams;
    if (GameController* gc = GameController::Instance()) gc->ChangeSkyColor();
}

void UIManager::ResumeGame() {
    hide(blackImage);
    setTimeScale(1);
    // Once the match runs, the same button means restart.
    playDelegate = &UIManager::RestartMatch;
}

void UIManager::RestartMatch() {
    if (GameController* gc = GameController::Instance()) gc->RestartMatch();
    show(blackImage);
    // The fresh match is held under the overlay just as StartGame holds the first one, and the
    // next press, now ResumeGame, lets it go.
    setTimeScale(0);
    playDelegate = &UIManager::ResumeGame;
}

void UIManager::ShowBoard() {
    hide(team);
    hide(inGameButtons);
    hide(inGame);
    show(teamsBoard);
    backDelegate = &UIManager::RemoveTeams;
    GameController* gc = GameController::Instance();
    // This also stops the match clock, which hiding the screens alone would not do.
    if (gc) gc->SetObjectsInMatch(false);
    // The board opens with no team chosen. The back button, set to RemoveTeams above, does the
    // same again while the board is up, so there it clears the choice and does not leave the
    // screen.
    RemoveTeams();
    if (gc) gc->ChangeSkyColor();
}

void UIManager::ShowTeam() {
    hide(teamsBoard);
    show(team);
    // The object shown is the parent of the body image, which is the whole slot; a slot without a
    // body image or a parent is passed over.
    for (const Character& c : characters)
        if (vox::Image* body = c.body.get())
            if (vox::Object* slot = body->object().parent()) slot->setActive(true);
    click();
}

// Puts the board back to its empty state: both labels, both chosen teams, the play button and the
// character slots, which ShowTeam shows again.
void UIManager::RemoveTeams() {
    if (otherSprites.size() >= 2) {
        setSprite(playerLabel, otherSprites[1]);
        setSprite(AILabel, otherSprites[0]);
    }
    setSprite(chosenPlayerTeam, teamEmpty);
    setSprite(chosenAITeam, teamEmpty);
    if (vox::Image* b = playBtn.get()) {
        b->setSprite(check);
        // The new picture may have other proportions than the last one, so the button takes its
        // size from it.
        b->setNativeSize();
    }
    // Counts down with an unsigned index: the test comes before the decrement, so 8 slots give 7
    // down to 0 and an empty list gives no pass. Slots after the eighth are left as they are.
    for (size_t i = std::min(characters.size(), kMinCharacters); i-- > 0;)
        if (vox::Image* body = characters[i].body.get())
            if (vox::Object* slot = body->object().parent()) slot->setActive(false);
}

void UIManager::Resume() {
    hide(settingMenu);
    setTimeScale(1);
    // Setting pointed the back button at this method; with the menu closed it leads to the teams
    // board again.
    backDelegate = &UIManager::ShowBoard;
}

// ---- the options menu ---------------------------------------------------------------------

void UIManager::Setting() {
    GameController* gc = GameController::Instance();
    // After the end the menu stays shut, without a click, so its surrender cannot replace a result
    // that is already shown.
    if (gc && gc->EndMatch()) return;
    show(settingMenu);
    setTimeScale(0);
    backDelegate = &UIManager::Resume;
    click();
}

// Changes the page and leaves settingMenu shown, so time stays held and the back key still closes
// the menu.
void UIManager::ControlBtn() {
    hide(setting);
    show(chooseControl);
    click();
}

void UIManager::Yes2Btn() {
    setTimeScale(1);
    hide(chooseControl);
    hide(settingMenu);
    // ControlBtn hid this page. It is shown again while the menu closes, so that the next opening
    // starts on it and not on an empty menu.
    show(setting);
    backDelegate = &UIManager::ShowBoard;
    click();
}

void UIManager::Surrender() {
    hide(setting);
    show(confirm);
    click();
}

void UIManager::NoBtn() {
    hide(confirm);
    show(setting);
    click();
}

void UIManager::YesBtn() {
    setTimeScale(1);
    hide(confirm);
    hide(settingMenu);
    // Restores the page that Surrender hid, for the next time the menu opens.
    show(setting);
    backDelegate = &UIManager::ShowBoard;
    if (GameController* gc = GameController::Instance()) gc->Surrender();
    click();
}

void UIManager::CheckControlTypes() {
    // Layouts are numbered from 1 in the store and from 0 in the list, so a stored 2 shows
    // controlTypes[1]. A number with no layout hides them all and marks every button off; a new
    // player gets the first layout.
    int t = vox::progressStore(engine()).readInt(GameConstants::CONTROL_TYPES, 1);
    for (size_t k = 1; k <= controlTypes.size(); ++k) {
        bool chosen = int(k) == t;
        if (vox::Object* layout = controlTypes[k - 1].get()) layout->setActive(chosen);
        if (k - 1 < controlTypesButtonImg.size())
            setSprite(controlTypesButtonImg[k - 1], chosen ? on : off);
    }
}

void UIManager::ChooseControl(int type) {
    for (size_t k = 1; k <= controlTypes.size(); ++k) {
        bool chosen = int(k) == type;
        if (vox::Object* layout = controlTypes[k - 1].get()) layout->setActive(chosen);
        if (k - 1 < controlTypesButtonImg.size())
            setSprite(controlTypesButtonImg[k - 1], chosen ? on : off);
        // Written only when a layout with this number exists, so a number outside the list is not
        // saved.
        if (chosen) vox::progressStore(engine()).writeInt(GameConstants::CONTROL_TYPES, type);
    }
    click();
}

// One switch with three states, told apart by the picture now shown. Music and sound goes to sound
// only (MUSIC 0), then to mute (SOUND 0 as well), then back to both at 1. The three sprites must
// differ, or the first match wins and a state is never reached.
void UIManager::MusicAndSound() {
    if (musicAndSoundImg.empty() || !musicAndSoundImg[0]) return;
    const std::string now = musicAndSoundImg[0]->sprite();
    SoundManager* sounds = SoundManager::Instance();
    vox::ProgressStore& store = vox::progressStore(engine());
    auto showOnEvery = [&](const std::string& sprite) {
        for (const vox::Ref<vox::Image>& icon : musicAndSoundImg) setSprite(icon, sprite);
    };
    if (now == musicSprite) {
        showOnEvery(soundSprite);
        store.writeInt(GameConstants::MUSIC, 0);
        if (sounds && sounds->music) sounds->music->stop();
        click();
    } else if (now == soundSprite) {
        showOnEvery(muteSprite);
        // MUSIC is already 0 from the step before, so only the effects are left to switch off. No
        // click follows, as Play would now stay silent.
        store.writeInt(GameConstants::SOUND, 0);
    } else if (now == muteSprite) {
        showOnEvery(musicSprite);
        store.writeInt(GameConstants::MUSIC, 1);
        store.writeInt(GameConstants::SOUND, 1);
        if (sounds && sounds->music) sounds->music->play();
    }
}

void UIManager::showSoundState() {
    // The switch starts on what the player chose last time, so it never shows sounds on while
    // they are off.
    vox::ProgressStore& store = vox::progressStore(engine());
    const std::string* state = &musicSprite;
    // Sound is tested first because mute outranks music: SOUND 0 with MUSIC 1 shows mute, and
    // SOUND 1 with MUSIC 0 shows sound only.
    if (store.readInt(GameConstants::SOUND, 1) != 1)
        state = &muteSprite;
    else if (store.readInt(GameConstants::MUSIC, 1) == 0)
        state = &soundSprite;
    // With no sprite set for this state the icons keep the pictures they have in the scene.
    if (state->empty()) return;
    for (const vox::Ref<vox::Image>& icon : musicAndSoundImg) setSprite(icon, *state);
}

// The first cup goes to the computer and the second to the player, so a lost match passes gold,
// then silver, and a won one silver, then gold.
void UIManager::SetCup(const std::string& cup1, const std::string& cup2, const std::string& str) {
    if (vox::Text* t = notify.get()) t->setText(str);
    if (vox::Image* c = cupAI.get()) c->setSprite(cup1);
    if (vox::Image* c = cupPlayer.get()) c->setSprite(cup2);
}

}  // namespace game
