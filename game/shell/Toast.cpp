// The menu's toast.
#include "game/shell/Toast.h"

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

// Shows one line of text for a limited time. The static say reaches the scene's toast through
// instance_; show sets the text, turns the view on and moves the deadline until_; onFrame hides
// the view once that time has come.
void Toast::visitFields(vox::FieldVisitor& v) {
    v.field("view", view);
    v.field("line", line);
    v.field("seconds", seconds, vox::FieldRange{0.1, 30});
}

void Toast::onCreate() {
    vox::takeInstance(instance_, this);
}

void Toast::onStart() {
    // A line said before onStart has already set until_ above zero, so the view stays up for it.
    if (vox::Object* o = view.get(); o && until_ <= 0) o->setActive(false);
}

void Toast::say(const std::string& text) {
    if (Toast* t = instance_.get()) t->show(text);
}

std::string Toast::showing() {
    Toast* t = instance_.get();
    vox::Object* o = t ? t->view.get() : nullptr;
    return o && o->activeSelf() && t->line ? t->line->text() : std::string();
}

void Toast::show(const std::string& text) {
    if (vox::Text* l = line.get()) l->setText(text);
    if (vox::Object* o = view.get()) o->setActive(true);
    until_ = object().world().time().unscaledTime + seconds;
}

void Toast::onFrame() {
    vox::Object* o = view.get();
    if (o && o->activeSelf() && object().world().time().unscaledTime >= until_) o->setActive(false);
}

}  // namespace game
