// The link button.
#include "game/shell/SocialButtonOpener.h"

#include "engine/core/Fields.h"
#include "engine/platform/Application.h"

namespace game {

// Passes the `url` field to the engine's link opener as it stands at the moment of the call.
void SocialButtonOpener::visitFields(vox::FieldVisitor& v) {
    v.field("url", url);
}

void SocialButtonOpener::openURL() {
    vox::Application::openLink(url);
}

}  // namespace game
