// The slider's decibel figure.
#include "game/voice/SliderDbText.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Fields.h"

namespace game {

void SliderDbText::visitFields(vox::FieldVisitor& v) {
    v.field("slider", slider);
    v.field("text", text);
}

std::string SliderDbText::format(float db) {
    const float tenths = std::round(db * 10) / 10;
    const bool whole = std::fabs(tenths - std::round(tenths)) < 1e-4f;
    char buf[32];
    std::snprintf(buf, sizeof buf, whole ? "%.0f дБ" : "%.1f дБ", std::fabs(tenths));
    return (tenths < 0 ? "\u2212" : "") + std::string(buf);
}

void SliderDbText::onEnable() {
    // A panel that opens shows the figure in its first frame.
    onLateFrame();
}

void SliderDbText::onLateFrame() {
    // Late: a drag or a calibration applied this frame is shown in this frame's picture.
    vox::Slider* s = slider.get();
    vox::Text* t = text.get();
    if (!s || !t) return;
    std::string shown = format(s->value());
    if (t->text() != shown) t->setText(std::move(shown));
}

}  // namespace game
