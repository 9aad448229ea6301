// The reward button's ready look and its "not ready" line.
#include "game/services/AdReadyButton.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Text.h"

namespace game {

// Polls the ad service each frame to pick the button's colour, and runs one message line with two
// wordings: the designer's own for a press while nothing is loaded, and kUnavailable for a show
// that failed. Both go through sayLine, which sets the text, the reason and a deadline; onFrame
// then decides when the line goes away. Failures are noticed by comparing the wrapper's
// failedShows count with the last one seen.
void AdReadyButton::visitFields(vox::FieldVisitor& v) {
    v.field("ad", ad);
    v.field("notReadyLine", notReadyLine);
    v.field("lineSeconds", lineSeconds, vox::FieldRange{0, 60});
    v.field("dimmed", dimmed);
}

namespace {
constexpr const char* kUnavailable = "реклама\nнедоступна";

// Looks on the object itself, then on its direct children; a text nested deeper is not found and
// the result is null.
vox::Text* lineText(vox::Object* line) {
    if (!line) return nullptr;
    if (auto* t = line->get<vox::Text>()) return t;
    for (size_t i = 0; i < line->childCount(); ++i)
        if (vox::Object* c = line->child(i))
            if (auto* t = c->get<vox::Text>()) return t;
    return nullptr;
}
}  // namespace

void AdReadyButton::onStart() {
    image_ = object().get<vox::Image>();
    if (image_) normal_ = image_->color();
    if (vox::Object* line = notReadyLine.get()) line->setActive(false);
    // Kept because a failure overwrites the text, and the next plain press needs the original
    // wording back.
    if (vox::Text* t = lineText(notReadyLine.get())) notReadyText_ = t->text();
    // Starting from the current count keeps failures that happened before this point from raising
    // the line.
    if (RewardedAdBase* wrapper = ad.get()) failuresSeen_ = wrapper->failedShows();
}

void AdReadyButton::sayLine(bool failed) {
    failLine_ = failed;
    lineUntil_ = object().world().time().unscaledTime + lineSeconds;
    if (vox::Text* t = lineText(notReadyLine.get()))
        t->setText(failed ? std::string(kUnavailable) : notReadyText_);
    if (vox::Object* line = notReadyLine.get()) line->setActive(true);
}

bool AdReadyButton::ready() const {
    vox::PlatformServices* s = engine().module<vox::PlatformServices>();
    RewardedAdBase* wrapper = ad.get();
    return s && wrapper && s->ads().isLoaded(wrapper->adUnitId());
}

void AdReadyButton::onFrame() {
    if (RewardedAdBase* wrapper = ad.get(); wrapper && wrapper->failedShows() != failuresSeen_) {
        failuresSeen_ = wrapper->failedShows();
        sayLine(true);
    }
    const bool on = ready();
    if (image_) image_->setColor(on ? normal_ : dimmed);
    if (vox::Object* line = notReadyLine.get()) {
        // A not-ready line goes as soon as an advert loads, while a failure line runs its full
        // time. With lineSeconds 2, a line raised at 10.0 and an advert loaded at 11.0, the first
        // kind hides at 11.0 and the second at 12.0.
        bool show = (failLine_ || !on) && object().world().time().unscaledTime < lineUntil_;
        if (line->activeSelf() != show) line->setActive(show);
    }
}

void AdReadyButton::SayIfNotReady() {
    if (ready()) return;
    sayLine(false);
}

}  // namespace game
