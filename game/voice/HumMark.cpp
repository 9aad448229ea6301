// The meter's hum mark.
#include "game/voice/HumMark.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/voice/HumHearing.h"

namespace game {

void HumMark::visitFields(vox::FieldVisitor& v) {
    v.field("humColor", humColor);
}

void HumMark::onStart() {
    if (vox::Image* i = object().get<vox::Image>()) drawn_ = i->color();
    // The character is made with the scene, before the meter's first frame.
    if (HumHearing* h = object().world().findComponent<HumHearing>())
        hearing_.bindComponent(dynamic_cast<vox::Component*>(h));
}

void HumMark::onLateFrame() {
    auto* h = dynamic_cast<HumHearing*>(hearing_.get());
    const bool lit = h && h->listensForHum() && h->hearsHum();
    if (lit == lit_) return;
    lit_ = lit;
    if (vox::Image* i = object().get<vox::Image>()) i->setColor(lit ? humColor : drawn_);
}

}  // namespace game
