// The server line of the settings.
#include "game/services/ServerStatusText.h"

#include "engine/core/Fields.h"
#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"

namespace game {

// Polls the server link on every frame and turns its state into the line shown. onStart settles
// which text to write before it runs the first update, because onFrame does nothing without a
// label.
void ServerStatusText::visitFields(vox::FieldVisitor& v) {
    v.field("label", label);
}

std::string ServerStatusText::textFor(vox::ServerState state) {
    switch (state) {
        case vox::ServerState::Online: return "сервер: в сети";
        case vox::ServerState::Offline: return "сервер: нет связи";
        case vox::ServerState::Connecting: return "сервер: подключение…";
        case vox::ServerState::Local: return "сервер не задан: игра на устройстве";
    }
    // Reached only by a value outside the four states; it gives an empty line.
    return {};
}

void ServerStatusText::onStart() {
    if (!label) label = object().get<vox::Text>();
    onFrame();
}

void ServerStatusText::onFrame() {
    vox::Text* t = label.get();
    if (!t) return;
    vox::PlatformServices* s = engine().module<vox::PlatformServices>();
    vox::ServerLink* link = s ? s->server() : nullptr;
    // Missing services and a missing link both count as Local.
    std::string text = textFor(link ? link->state() : vox::ServerState::Local);
    // Compared first, so an unchanged line is not set again on every frame.
    if (t->text() != text) t->setText(text);
}

}  // namespace game
