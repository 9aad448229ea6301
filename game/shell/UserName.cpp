// The player name and the play counters.
#include "game/shell/UserName.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/ProgressStore.h"
#include "game/shell/PlayerKeys.h"
#include "game/shell/RealtimeLobby.h"
#include "game/shell/SceneNames.h"
#include "game/shell/StoredCounter.h"

namespace game {

namespace {
// Keeps the menu's player name and five press counters in the progress store and on screen.
// onStart loads the counters, settles the name (the stored one, or a made-up one on a first
// launch) and tells the lobby if there is one. From then on each press handler adds one to its
// number and stores it, and onFrame redraws the labels from the numbers. New text in the name
// field counts only once SetPlayerName stores, shows and publishes it.
void show(const vox::Ref<vox::Text>& label, std::string text) {
    if (vox::Text* t = label.get()) t->setText(std::move(text));
}
}  // namespace

void UserName::visitFields(vox::FieldVisitor& v) {
    v.field("playerNameInput", playerNameInput);
    v.field("Name2", Name2);
    v.field("klik", klik);
    v.field("klik1", klik1);
    v.field("klik2", klik2);
    v.field("klikfootball", klikfootball);
    v.field("klikSkate", klikSkate);
    v.field("LoadAcc", LoadAcc);
}

std::string UserName::playedText(int32_t count) {
    return "сыграно раз в этот режим: " + std::to_string(count);
}

std::string UserName::clickedText(int32_t count) {
    return "clicked " + std::to_string(count) + "/999999 :)";
}

void UserName::onStart() {
    // Loading has to come before a press is counted, because add works from the number in memory:
    // with 41 stored, a press on an unloaded counter would write 1. A missing key leaves the
    // starting 0.
    clik = StoredCounter(vox::progressStore(engine()), clik, keys::kClicks).load();
    clik1 = StoredCounter(vox::progressStore(engine()), clik1, keys::kClicks1).load();
    clik2 = StoredCounter(vox::progressStore(engine()), clik2, keys::kClicks2).load();
    clikfootball = StoredCounter(vox::progressStore(engine()), clikfootball, keys::kFootball).load();
    clikSkate = StoredCounter(vox::progressStore(engine()), clikSkate, keys::kSkateClicks).load();

    vox::ProgressStore& store = vox::progressStore(engine());
    showStoredName();
    vox::TextField* field = playerNameInput.get();
    if (store.contains(keys::kName)) {
        if (field) field->setText(store.readString(keys::kName));
    } else {
        // A first launch: a name to start with, which the player may change.
        std::string name = kDefaultName + std::to_string(vox::random().range(0, 999));
        if (field) field->setText(name);
        store.writeString(keys::kName, name);
    }
    showStoredName();
    publish();
    // Takes the name back from the field filled above, stores it again and publishes once more.
    // Without a field it returns at once, leaving the publish above as the only one.
    SetPlayerName();
}

void UserName::onFrame() {
    show(klik, clickedText(clik));
    show(klik1, playedText(clik1));
    show(klik2, playedText(clik2));
    show(klikfootball, playedText(clikfootball));
    show(klikSkate, playedText(clikSkate));
}

void UserName::SetPlayerName() {
    vox::TextField* field = playerNameInput.get();
    if (!field) return;
    // A blank name is refused: the old one stays, in the header and back in the field.
    if (field->text().find_first_not_of(" \t\n\r") == std::string::npos) {
        const std::string kept = vox::progressStore(engine()).readString(keys::kName);
        field->setText(kept);
        show(Name2, kept);
        return;
    }
    // The text is stored as typed: only a name made wholly of blanks is refused, so spaces around
    // a word stay in it.
    vox::progressStore(engine()).writeString(keys::kName, field->text());
    show(Name2, field->text());
    publish();
}

void UserName::showStoredName() {
    show(Name2, vox::progressStore(engine()).readString(keys::kName));
}

void UserName::publish() {
    // The lobby may be absent; the name is then only stored and shown.
    if (RealtimeLobby* lobby = RealtimeLobby::_instance.get()) {
        lobby->Publish();
        lobby->RefreshLobby();
    }
}

void UserName::SetButtonClicks() {
    StoredCounter(vox::progressStore(engine()), clik, keys::kClicks).add(1);
}
void UserName::SetButtonClick1() {
    StoredCounter(vox::progressStore(engine()), clik1, keys::kClicks1).add(1);
}
void UserName::SetButtonClick2() {
    StoredCounter(vox::progressStore(engine()), clik2, keys::kClicks2).add(1);
}
void UserName::SetButtonClickFootBall() {
    StoredCounter(vox::progressStore(engine()), clikfootball, keys::kFootball).add(1);
}
void UserName::SetButtonClickSkate() {
    StoredCounter(vox::progressStore(engine()), clikSkate, keys::kSkateClicks).add(1);
}

void UserName::ReloadMenu() {
    if (vox::Object* panel = LoadAcc.get()) panel->setActive(true);
    // The method is named by a string, so the compiler will not catch a rename of CloseLoadAcc
    // that misses this line.
    invoke("CloseLoadAcc", kReloadSeconds);
}

void UserName::CloseLoadAcc() {
    engine().scenes().load(scenes::kMenu);
}

}  // namespace game
