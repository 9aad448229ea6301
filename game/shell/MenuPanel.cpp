// Menu panels that open and close.
#include "game/shell/MenuPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace game {

// Switches a panel and its companions active or inactive. No open flag is kept: Toggle asks the
// target's own active state, so a panel shown or hidden by other code still toggles correctly.
void MenuPanel::visitFields(vox::FieldVisitor& v) {
    v.field("panel", panel);
    v.field("along", along);
}

vox::Object& MenuPanel::target() const {
    vox::Object* p = panel.get();
    return p ? *p : object();
}

bool MenuPanel::isOpen() const {
    return target().activeSelf();
}

void MenuPanel::Open() {
    vox::Object& p = target();
    p.setActive(true);
    // Unset or vanished companions are skipped, and the rest still open.
    for (const vox::ObjectHandle& h : along)
        if (vox::Object* o = h.get()) o->setActive(true);
}

void MenuPanel::Close() {
    target().setActive(false);
    for (const vox::ObjectHandle& h : along)
        if (vox::Object* o = h.get()) o->setActive(false);
}

void MenuPanel::Toggle() {
    if (isOpen())
        Close();
    else
        Open();
}

}  // namespace game
