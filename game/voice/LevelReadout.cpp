// The decibel and hertz figures.
#include "game/voice/LevelReadout.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/voice/AudioVisualizer.h"
#include "game/voice/LevelMath.h"

namespace game {

void LevelReadout::visitFields(vox::FieldVisitor& v) {
    v.field("dbText", dbText);
    v.field("pitchText", pitchText);
    v.field("interval", interval, vox::FieldRange{0, 60});
}

std::string LevelReadout::formatDb(float db) {
    // The floor is what silence (or no microphone at all) reads: there is no level to show.
    if (!std::isfinite(db) || db <= levelmath::kSilenceDb) return "\u2014 дБ";
    // A typographic minus: the figure is nearly always negative and a hyphen looks thin beside
    // the digits; a loud voice, above the reference, reads with a plus. One decimal is as fine
    // as a voice level is worth reading.
    const float shown = std::round(db * 10) / 10;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f дБ", std::fabs(shown));
    return (shown < 0 ? "\u2212" : shown > 0 ? "+" : "") + std::string(buf);
}

std::string LevelReadout::formatHz(float hz) {
    // The analyser says 0 when no bin stood out: no pitch, not a pitch of nothing.
    if (!std::isfinite(hz) || hz < 0.5f) return "\u2014 Гц";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f Гц", hz);
    return buf;
}

void LevelReadout::onStart() {
    refresh();
}

void LevelReadout::onFrame() {
    sinceRefresh_ += object().world().time().unscaledDelta;
    if (sinceRefresh_ + 1e-9 < interval) return;
    sinceRefresh_ = 0;
    refresh();
}

void LevelReadout::refresh() {
    AudioVisualizer* a = AudioVisualizer::_instance.get();
    const float db = a ? a->dbValue : levelmath::kSilenceDb;
    const float hz = a ? a->pitchValue : 0.0f;
    if (vox::Text* t = dbText.get()) t->setText(formatDb(db));
    if (vox::Text* t = pitchText.get()) t->setText(formatHz(hz));
}

}  // namespace game
