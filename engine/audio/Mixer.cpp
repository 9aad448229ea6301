// Mixing sources into the output.
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"

namespace vox {

namespace {
// Renders sources and one-shot voices into a left and a right bus, then interleaves and clamps the
// sum. The buffers are shared by followRecordings() and mix(), and reserve() grows them together
// before either uses them. Sources are not owned: they are held as plain pointers from add() until
// remove() or the mixer's end.
constexpr int kFollowScratch = 4096;
}

Mixer::Mixer(int rate) : rate_(rate) {
    reserve(4096);
}

Mixer::~Mixer() {
    // detachFromMixer() must not call remove(), which would erase from the vector being walked.
    for (SoundSource* s : sources_) s->detachFromMixer();
}

void Mixer::add(SoundSource* s) {
    // A source listed twice would be rendered and heard twice.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void Mixer::remove(SoundSource* s) {
    std::erase(sources_, s);
}

void Mixer::reserve(int n) {
    size_t need = size_t(std::max(n, kFollowScratch));
    // The buffers only grow, so one size stands for all five. Growing moves out_, which ends the
    // life of a span mix() returned.
    if (scratchL_.size() >= need) return;
    for (auto* v : {&scratchL_, &scratchR_, &busL_, &busR_}) v->resize(need);
    out_.resize(need * 2);
}

void Mixer::followRecordings(int n) {
    reserve(n);
    for (SoundSource* s : sources_)
        if (s->isActiveAndEnabled()) s->followRecording(scratchL_.data(), kFollowScratch, n, rate_);
}

std::span<const float> Mixer::mix(int n) {
    if (n <= 0) return {};
    reserve(n);
    std::fill_n(busL_.begin(), n, 0.0f);
    std::fill_n(busR_.begin(), n, 0.0f);
    // Every source renders, playing or not, so that the tap of a quiet one fills with silence.
    for (SoundSource* s : sources_)
        s->render(scratchL_.data(), scratchR_.data(), busL_.data(), busR_.data(), n, rate_);
    for (auto& v : voices_) v.renderAdd(busL_.data(), busR_.data(), n, 1.0f, rate_);
    // Finished voices go after rendering, so their last samples are in this mix.
    std::erase_if(voices_, [](const Voice& v) { return !v.playing(); });

    float peak = 0;
    float* out = out_.data();
    for (int i = 0; i < n; ++i) {
        const float l = busL_[size_t(i)], r = busR_[size_t(i)];
        // Measured before the clamp: a sample of 1.4 gives a peak of 1.4 but leaves as 1.0.
        peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
        out[2 * size_t(i)] = std::clamp(l, -1.0f, 1.0f);
        out[2 * size_t(i) + 1] = std::clamp(r, -1.0f, 1.0f);
    }
    lastPeak_ = peak;
    return {out_.data(), size_t(n) * 2};
}

void Mixer::playOnce(std::shared_ptr<const SoundClip> clip, float volume) {
    // Microphone clips never reach the speakers.
    if (!clip || clip->fromMicrophone()) return;
    voices_.emplace_back(std::move(clip), std::clamp(volume, 0.0f, 1.0f), false);
}

}  // namespace vox
