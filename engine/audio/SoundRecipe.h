// A procedural sound as content/sounds.json describes it: tones, sweeps and noise bursts with
// envelopes ("parts"), or note sequences on a tempo ("tracks") for short music loops, or a WAV
// file. Parsing checks every value, so the synthesiser never sees a bad one.
//
// The file, for designers:
//   { "format": 1, "sounds": { "coin": { ... }, "menuMusic": { ... } } }
// A sound has "parts", "tracks" or both, or just a "file" ("sounds/hum.wav", inside content/).
//   sound:  gain (0–4), loop (the tails wrap round), length (s), tempo (beats per minute),
//           echo { delay (s), feedback (0–0.9), mix (0–1) }
//   part:   wave (sine, square, triangle, saw, noise), freq (Hz) or note ("A4", "C#5"),
//           to or toNote (sweeps there over the part), sweep ("exp" or "linear"), at (s),
//           length (s, the release included) and the voice keys below
//   track:  wave (as a part, or "drums"), notes, gate (share of each note held, 0.05–1),
//           octave (−4–4) and the voice keys below. Notes: "C4 E4:0.5 G4+B4:2 - |" — a note or
//           a chord joined with +, an optional ":beats" (1 by default), "-" rests, "|" is only
//           for the eye; drums are k (kick), s (snare) and h (hi-hat).
//   voice:  gain, attack, decay, sustain (0–1), release (s), duty (square, 0.05–0.95),
//           vibrato { rate (Hz), depth (semitones) }, tremolo { rate, depth (0–1) },
//           lowpass (Hz) and lowpassTo (the cutoff sweeps there), highpass (Hz)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/LoadError.h"

namespace vox {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds from silence to full level
    float decay = 0.0f;     // seconds from full level down to the sustain level
    float sustain = 1.0f;   // level held until the release
    float release = 0.05f;  // seconds of fade to silence
};

// How one voice sounds, shared by parts and by the notes of a track.
struct Tone {
    Wave wave = Wave::Sine;
    float gain = 1.0f;
    Envelope envelope;
    float duty = 0.5f;                        // square waves: the share of each period spent high
    float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    float tremoloRate = 0, tremoloDepth = 0;  // Hz, 0 … 1
    float lowpass = 0, lowpassTo = 0;         // Hz; 0 is off; the cutoff sweeps to lowpassTo
    float highpass = 0;                       // Hz; 0 is off
};

// One tone, sweep or noise burst at a time in the sound.
struct SoundPart {
    Tone tone;
    float freq = 0, to = 0;  // Hz; `to` 0 means no sweep
    bool exponentialSweep = true;
    float at = 0;      // seconds from the start of the sound
    float length = 0;  // seconds, the release included
};

struct TrackNote {
    float beat = 0;            // start, in beats
    float beats = 1;           // length, in beats
    std::vector<float> freqs;  // a chord has several; a drum hit has none
    char drum = 0;             // 'k' kick, 's' snare, 'h' hi-hat
};

struct SoundTrack {
    Tone tone;
    bool drums = false;
    float gate = 0.9f;  // share of a note's beats it is held before its release
    std::vector<TrackNote> notes;
    float beats = 0;  // total length of the track
};

struct SoundRecipe {
    static constexpr float kMaxSeconds = 60;

    std::string file;  // a WAV under content/ instead of synthesis
    float gain = 1;
    bool loop = false;  // tails wrap around to the start, so the loop has no seam
    float length = 0;   // seconds; 0: until the last part or track ends
    float tempo = 120;  // beats per minute, for tracks
    float echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<SoundPart> parts;
    std::vector<SoundTrack> tracks;

    // The length of the sound before any tail, in seconds.
    float duration() const;

    // Reads one entry of the "sounds" object. On a bad value: the error's pointer and message
    // (the caller fills in the file).
    static Status parse(const nlohmann::json& j, const std::string& pointer, SoundRecipe& out);
    // A note name ("A4", "C#5", "Eb3") as a frequency; false when it is not one.
    static bool noteFrequency(const std::string& name, float& hz);
};

}  // namespace vox
