// The realtime lobby.
#include "game/shell/RealtimeLobby.h"

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/services/InstallId.h"
#include "engine/services/RealtimeService.h"
#include "engine/store/ProgressStore.h"
#include "game/shell/PlayerKeys.h"

namespace game {

void RealtimeLobby::visitFields(vox::FieldVisitor& v) {
    v.field("lobbyText", lobbyText);
}

void RealtimeLobby::onCreate() {
    if (!vox::keepFirstInstance(_instance, this)) {
        // The menu was entered again: the lobby we already have shows itself on the new label.
        if (RealtimeLobby* first = _instance.get(); first && lobbyText)
            first->lobbyText = lobbyText.get();
        object().world().destroy(&object());
        return;
    }
    object().world().markSurvivor(&object());
    readName();
}

// The name can change from anywhere (the menu's name field); the lobby follows the store.
void RealtimeLobby::onFrame() {
    readName();
    RefreshLobby();
}

void RealtimeLobby::readName() {
    name_ = vox::progressStore(engine()).readString(keys::kName);
}

void RealtimeLobby::Publish() {
    readName();
    if (name_.empty()) return;
    vox::RealtimeService& service = vox::realtime(engine());
    service.setNickname(name_);
    // The user id is the install's, not the name: anyone can type any name.
    service.setAuth(vox::RealtimeAuth{vox::installId(vox::progressStore(engine()))});
    service.connect(service.settings());
}

void RealtimeLobby::RefreshLobby() {
    vox::Text* label = lobbyText.get();
    if (!label) return;
    const vox::RealtimeService& service = vox::realtime(engine());
    switch (service.state()) {
        case vox::RealtimeState::Connected:
            label->setText("в сети: " + service.nickname());
            break;
        case vox::RealtimeState::Connecting:
            label->setText("подключение…");
            break;
        case vox::RealtimeState::Offline:
        case vox::RealtimeState::Failed:
            label->setText("не в сети");
            break;
    }
}

}  // namespace game
