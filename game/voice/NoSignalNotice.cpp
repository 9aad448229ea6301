// The no-signal notice: a silence clock over the analyser's level.
#include "game/voice/NoSignalNotice.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/voice/AudioVisualizer.h"
#include "game/voice/HandControl.h"
#include "game/voice/LevelMath.h"
#include "game/voice/MicInput.h"

namespace game {

void NoSignalNotice::visitFields(vox::FieldVisitor& v) {
    v.field("notice", notice);
    v.field("silentSeconds", silentSeconds, vox::FieldRange{0, 3600});
    v.field("evenWithHands", evenWithHands);
}

void NoSignalNotice::onStart() {
    show(false);
}

void NoSignalNotice::onFrame() {
    const bool silent = silentNow();
    silentFor_ = silent ? silentFor_ + object().world().time().unscaledDelta : 0.0;
    // A player steering by hand may have no microphone at all, and needs no telling.
    show(silent && silentFor_ >= silentSeconds && (evenWithHands || !HandControl::enabled(engine())));
}

bool NoSignalNotice::silentNow() {
    // A behaviour that measures the voice on its own (the runner) answers for itself. The scene
    // is searched once: the voice jump has none, and a search a frame would cost it for nothing.
    if (!searched_) {
        searched_ = true;
        if (VoiceSignal* s = object().world().findComponent<VoiceSignal>())
            signal_.bindComponent(dynamic_cast<vox::Component*>(s));
    }
    if (auto* s = dynamic_cast<VoiceSignal*>(signal_.get()))
        return s->listening() && s->hearsSilence();

    // The analyser and the chooser sit on this object in the shipped scene; a scene that keeps
    // them apart still works through the analyser's instance.
    if (!analyser_) analyser_ = object().get<AudioVisualizer>();
    if (!analyser_) analyser_ = AudioVisualizer::_instance.get();
    if (!mic_) mic_ = object().get<MicInput>();
    if (!mic_) mic_ = object().world().findComponent<MicInput>();
    return analyser_ && mic_ && mic_->listening() && analyser_->dbValue <= levelmath::kSilenceDb;
}

void NoSignalNotice::show(bool on) {
    showing_ = on;
    if (vox::Object* o = notice.get(); o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace game
