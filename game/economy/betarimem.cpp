// The window that comes back.
#include "game/economy/betarimem.h"

#include "engine/core/Fields.h"
#include "game/economy/Shown.h"

namespace game {

// Lets the window be closed only for a while: Close hides it and schedules NoClose, which shows it
// again after kAwaySeconds.
void betarimem::visitFields(vox::FieldVisitor& v) {
    v.field("Window", Window);
}

void betarimem::onStart() {
    show(Window, true);
}

void betarimem::Close() {
    show(Window, false);
    invoke("NoClose", kAwaySeconds);
}

void betarimem::NoClose() {
    show(Window, true);
}

}  // namespace game
