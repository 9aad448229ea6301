// The link button.
#include "game/shell/SocialButtonOpener.h"

#include "engine/core/Fields.h"
#include "engine/platform/Application.h"
#include "game/shell/Toast.h"

namespace game {

// Passes the `url` field to the engine's link opener as it stands at the moment of the call.
void SocialButtonOpener::visitFields(vox::FieldVisitor& v) {
    v.field("url", url);
}

void SocialButtonOpener::openURL() {
    // A press always shows something: a link that cannot open (no browser, a bad address) says so.
    Toast::say(vox::Application::openLink(engine(), url) ? "Открываем ссылку…" : "Не удалось открыть ссылку");
}

}  // namespace game
