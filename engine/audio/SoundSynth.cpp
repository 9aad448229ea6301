// The synthesiser behind content/sounds.json.
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace vox {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// The polynomial correction that takes the aliasing out of a jump in a naive wave.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Level of an envelope at time t for a voice held until `hold` seconds.
double envelopeAt(const Envelope& e, double t, double hold) {
    auto ads = [&](double x) {
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        if (x < e.decay) return 1.0 - (1.0 - e.sustain) * (x / e.decay);
        return double(e.sustain);
    };
    if (t < hold) return ads(t);
    if (e.release <= 0) return 0.0;
    double x = 1.0 - (t - hold) / e.release;
    return x <= 0 ? 0.0 : ads(hold) * x * x;  // a curved fade sounds more natural than a line
}
}  // namespace

struct SoundSynth::Noise {
    uint32_t state;
    float next() {  // xorshift: cheap, and the same every run
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

void SoundSynth::renderTone(const Tone& tone, float freq, float to, bool expSweep, double start,
                            double hold, double length, Noise& noise,
                            std::vector<float>& out) const {
    const double sr = rate_;
    const size_t first = size_t(std::llround(start * sr));
    const size_t count = size_t(std::llround(length * sr));
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    const double nyquist = sr * 0.49;
    double phase = 0;
    double lp1 = 0, lp2 = 0, hp = 0;
    const double hpA = tone.highpass > 0 ? 1.0 - std::exp(-kTwoPi * tone.highpass / sr) : 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / sr;
        const double u = length > 0 ? t / length : 0;
        double f = freq;
        if (to > 0) f = expSweep ? freq * std::pow(double(to) / freq, u) : freq + (to - freq) * u;
        if (tone.vibratoDepth > 0)
            f *= std::pow(2.0, tone.vibratoDepth / 12.0 * std::sin(kTwoPi * tone.vibratoRate * t));
        f = std::min(f, nyquist);
        const double dt = f / sr;
        double s = 0;
        switch (tone.wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::Square: {
                s = phase < tone.duty ? 1.0 : -1.0;
                s += polyBlep(phase, dt);
                s -= polyBlep(std::fmod(phase + 1.0 - tone.duty, 1.0), dt);
                s -= 2.0 * tone.duty - 1.0;  // a narrow pulse is off-centre; keep it around zero
                break;
            }
            case Wave::Triangle:
                s = 1.0 - 4.0 * std::fabs(phase - 0.5);
                break;
            case Wave::Saw:
                s = 2.0 * phase - 1.0 - polyBlep(phase, dt);
                break;
            case Wave::Noise:
                s = noise.next();
                break;
        }
        phase += dt;
        phase -= std::floor(phase);
        if (tone.lowpass > 0) {
            double fc = tone.lowpass;
            if (tone.lowpassTo > 0)
                fc = tone.lowpass * std::pow(double(tone.lowpassTo) / tone.lowpass, u);
            const double a = 1.0 - std::exp(-kTwoPi * std::min(fc, nyquist) / sr);
            lp1 += a * (s - lp1);  // two one-pole stages: a gentle 12 dB per octave
            lp2 += a * (lp1 - lp2);
            s = lp2;
        }
        if (hpA > 0) {
            hp += hpA * (s - hp);
            s -= hp;
        }
        double g = tone.gain * envelopeAt(tone.envelope, t, hold);
        if (tone.tremoloDepth > 0)
            g *= 1.0 - tone.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * tone.tremoloRate * t));
        out[first + i] += float(s * g);
    }
}

// Drum hits are made here, so that a drum track is only a pattern of k, s and h.
void SoundSynth::renderDrum(char drum, double start, float gain, Noise& noise,
                            std::vector<float>& out) const {
    Tone t;
    t.envelope = {0.001f, 0.0f, 1.0f, 0.0f};
    switch (drum) {
        case 'k': {  // a falling sine thump with a tiny click on top
            t.wave = Wave::Sine;
            t.gain = gain;
            t.envelope = {0.002f, 0.28f, 0.0f, 0.0f};
            renderTone(t, 150, 42, true, start, 0.3, 0.3, noise, out);
            Tone click;
            click.wave = Wave::Noise;
            click.gain = gain * 0.25f;
            click.highpass = 2000;
            click.envelope = {0.0005f, 0.008f, 0.0f, 0.0f};
            renderTone(click, 0, 0, true, start, 0.01, 0.01, noise, out);
            break;
        }
        case 's': {  // noise with a short tonal body
            t.wave = Wave::Noise;
            t.gain = gain * 0.55f;
            t.highpass = 1200;
            t.envelope = {0.001f, 0.16f, 0.0f, 0.0f};
            renderTone(t, 0, 0, true, start, 0.18, 0.18, noise, out);
            Tone body;
            body.wave = Wave::Triangle;
            body.gain = gain * 0.45f;
            body.envelope = {0.001f, 0.07f, 0.0f, 0.0f};
            renderTone(body, 210, 160, true, start, 0.08, 0.08, noise, out);
            break;
        }
        default: {  // hi-hat: bright noise, very short
            t.wave = Wave::Noise;
            t.gain = gain * 0.3f;
            t.highpass = 7000;
            t.envelope = {0.0005f, 0.045f, 0.0f, 0.0f};
            renderTone(t, 0, 0, true, start, 0.05, 0.05, noise, out);
            break;
        }
    }
}

void SoundSynth::applyEcho(const SoundRecipe& r, std::vector<float>& out) const {
    if (r.echoMix <= 0 || r.echoDelay <= 0) return;
    const size_t d = size_t(std::max(1.0, double(r.echoDelay) * rate_));
    const size_t dry = out.size();
    if (!r.loop) {
        // Room for the repeats to die away (to about -60 dB), two seconds at most.
        double repeats =
            r.echoFeedback > 0 ? std::log(0.001) / std::log(double(r.echoFeedback)) : 1;
        out.resize(dry + std::min(size_t(2.0 * rate_), size_t(double(d) * std::max(1.0, repeats))),
                   0.0f);
    }
    const size_t n = out.size();
    std::vector<float> wet(n, 0.0f);
    // A looping sound's echo goes round a few times, so that its end feeds its start just as it
    // will when the loop plays; the repeats have settled by the third round.
    const int passes = r.loop ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            size_t j;
            if (i >= d)
                j = i - d;
            else if (r.loop)
                j = (i + n - d % n) % n;
            else
                continue;
            wet[i] = out[j] + wet[j] * r.echoFeedback;
        }
    for (size_t i = 0; i < n; ++i) out[i] += wet[i] * r.echoMix;
}

std::vector<float> SoundSynth::render(const SoundRecipe& r, uint32_t seed) const {
    Noise noise{seed ? seed : 1};
    std::vector<float> out;
    const double body = r.duration();
    out.reserve(size_t(body * rate_) + 1);
    for (const SoundPart& p : r.parts) {
        const double hold = std::max(0.0, double(p.length) - p.tone.envelope.release);
        renderTone(p.tone, p.freq, p.to, p.exponentialSweep, p.at, hold, p.length, noise, out);
    }
    const double beat = 60.0 / r.tempo;
    for (const SoundTrack& t : r.tracks)
        for (const TrackNote& n : t.notes) {
            const double start = n.beat * beat;
            if (t.drums) {
                renderDrum(n.drum, start, t.tone.gain, noise, out);
                continue;
            }
            const double hold = n.beats * beat * t.gate;
            for (float f : n.freqs)
                renderTone(t.tone, f, 0, true, start, hold, hold + t.tone.envelope.release, noise,
                           out);
        }
    const size_t length = size_t(std::llround(body * rate_));
    if (r.loop && length > 0) {
        // Fold everything past the end onto the start: the loop then plays without a seam.
        for (size_t i = length; i < out.size(); ++i) out[i % length] += out[i];
        out.resize(length, 0.0f);
    } else if (out.size() < length) {
        out.resize(length, 0.0f);
    }
    applyEcho(r, out);
    float peak = 0;
    for (float& s : out) {
        s *= r.gain;
        peak = std::max(peak, std::fabs(s));
    }
    // A recipe that adds up past full scale is brought down rather than left to clip.
    if (peak > 0.98f)
        for (float& s : out) s *= 0.98f / peak;
    return out;
}

}  // namespace vox
