// Reading sound recipes from JSON, with a precise message for every bad value.
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

namespace vox {

using nlohmann::json;

namespace {

// Turns the JSON of one sound into a SoundRecipe, or into the first error found with a pointer to
// the bad value. parse() handles the sound itself and passes each entry of "parts" and "tracks" to
// readPart() and readTrack(), which share readTone() for the keys they have in common. Each object
// gets its own Reader, but they all write to one error slot; once that is filled, further reads
// find nothing and leave their targets alone. A Reader also records the keys asked for, so
// rejectUnknown() must come after the last read of its object.
constexpr size_t kMaxParts = 64;
constexpr size_t kMaxTracks = 16;
constexpr size_t kMaxNotes = 4096;
constexpr float kMaxFreq = 20000;

std::string num(float v) {
    std::string s = std::to_string(v);
    // to_string() gives six decimals: 0.25 arrives as "0.250000" and leaves as "0.25", while 20
    // becomes "20." here and loses its point on the next line.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Reads the keys of one JSON object, keeping the first problem and which keys it knew.
class Reader {
  public:
    Reader(const json& j, std::string ptr, std::optional<LoadError>& err)
        : j_(j), ptr_(std::move(ptr)), err_(err) {}

    bool ok() const { return !err_; }
    std::optional<LoadError>& error() { return err_; }
    std::string at(const std::string& key) const { return ptr_ + "/" + key; }
    void fail(const std::string& ptr, const std::string& msg) {
        // The first failure wins, so code further on may call fail() freely without hiding the
        // original cause. The file name stays blank for the caller to fill in.
        if (!err_) err_ = LoadError{"", ptr, msg};
    }
    const json* get(const std::string& key) {
        // Recorded before the lookup and even after an error: asking for a key is what makes it a
        // known one. A new key therefore needs no other registration than being read.
        known_.insert(key);
        auto it = j_.find(key);
        // After an error each key looks absent, which is how the typed readers below come to do
        // nothing.
        return it == j_.end() || !ok() ? nullptr : &*it;
    }
    void number(const std::string& key, float& v, float lo, float hi) {
        const json* x = get(key);
        if (!x) return;
        if (!x->is_number()) return fail(at(key), "expected a number");
        double d = x->get<double>();
        if (!(d >= lo && d <= hi))
            return fail(at(key), "expected a number from " + num(lo) + " to " + num(hi));
        v = float(d);
    }
    void flag(const std::string& key, bool& v) {
        const json* x = get(key);
        if (!x) return;
        if (!x->is_boolean()) return fail(at(key), "expected true or false");
        v = x->get<bool>();
    }
    // False stands for an absent key, a value of the wrong type and an earlier error alike; only
    // ok() tells the first from the others.
    bool text(const std::string& key, std::string& v) {
        const json* x = get(key);
        if (!x) return false;
        if (!x->is_string()) return fail(at(key), "expected a string"), false;
        v = x->get<std::string>();
        return true;
    }
    // Unknown keys are mistakes: a misspelt "relase" would otherwise quietly do nothing.
    void rejectUnknown() {
        if (!ok()) return;
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!known_.count(it.key())) return fail(at(it.key()), "unknown key");
    }

  private:
    const json& j_;
    std::string ptr_;
    // A reference, shared with the readers of enclosing objects, so a failure in a nested object
    // stops the outer ones too.
    std::optional<LoadError>& err_;
    std::set<std::string> known_;
};

bool parseWave(const std::string& s, Wave& w) {
    static const std::pair<const char*, Wave> kinds[] = {{"sine", Wave::Sine},
                                                         {"square", Wave::Square},
                                                         {"triangle", Wave::Triangle},
                                                         {"saw", Wave::Saw},
                                                         {"noise", Wave::Noise}};
    for (auto& [name, kind] : kinds)
        if (s == name) return w = kind, true;
    return false;
}

void readPitch(Reader& r, const std::string& hzKey, const std::string& noteKey, float& out) {
    // The note is read second and overwrites the frequency when both are given: "freq": 100 with
    // "note": "A4" ends at 440. Frequencies start at 1, which leaves 0 free to mean that no pitch
    // was given.
    r.number(hzKey, out, 1, kMaxFreq);
    std::string note;
    if (r.text(noteKey, note) && !SoundRecipe::noteFrequency(note, out))
        r.fail(r.at(noteKey), "expected a note name such as \"A4\" or \"C#5\"");
}

void readModulation(Reader& r, const std::string& key, float& rate, float& depth, float maxDepth) {
    const json* x = r.get(key);
    if (!x) return;
    if (!x->is_object()) return r.fail(r.at(key), "expected an object with \"rate\" and \"depth\"");
    // The nested reader has its own set of known keys but reports into the outer reader's error.
    Reader m(*x, r.at(key), r.error());
    m.number("rate", rate, 0, 100);
    m.number("depth", depth, 0, maxDepth);
    m.rejectUnknown();
}

// The keys every voice understands.
void readTone(Reader& r, Tone& t, bool needWave) {
    std::string wave;
    if (r.text("wave", wave)) {
        // "drums" is no Wave, so for a track it passes here and leaves t.wave as it was;
        // readTrack() looks at the word again to set its own flag. For a part it is an error.
        if (!parseWave(wave, t.wave) && !(wave == "drums" && !needWave))
            r.fail(r.at("wave"), "expected one of sine, square, triangle, saw, noise" +
                                     std::string(needWave ? "" : ", drums"));
    } else if (r.ok()) {
        r.fail(r.at("wave"), "missing (sine, square, triangle, saw or noise)");
    }
    r.number("gain", t.gain, 0, 4);
    r.number("attack", t.envelope.attack, 0, 10);
    r.number("decay", t.envelope.decay, 0, 10);
    r.number("sustain", t.envelope.sustain, 0, 1);
    r.number("release", t.envelope.release, 0, 10);
    r.number("duty", t.duty, 0.05f, 0.95f);
    readModulation(r, "vibrato", t.vibratoRate, t.vibratoDepth, 12);
    readModulation(r, "tremolo", t.tremoloRate, t.tremoloDepth, 1);
    r.number("lowpass", t.lowpass, 20, kMaxFreq);
    r.number("lowpassTo", t.lowpassTo, 20, kMaxFreq);
    r.number("highpass", t.highpass, 20, kMaxFreq);
}

void readPart(const json& j, const std::string& ptr, std::optional<LoadError>& err, SoundPart& p) {
    if (!j.is_object()) return void(err = LoadError{"", ptr, "expected an object"});
    Reader r(j, ptr, err);
    readTone(r, p.tone, true);
    readPitch(r, "freq", "note", p.freq);
    readPitch(r, "to", "toNote", p.to);
    std::string sweep;
    if (r.text("sweep", sweep) && sweep != "exp" && sweep != "linear")
        r.fail(r.at("sweep"), "expected \"exp\" or \"linear\"");
    // An absent "sweep" leaves the string empty, which counts as exponential.
    p.exponentialSweep = sweep != "linear";
    r.number("at", p.at, 0, SoundRecipe::kMaxSeconds);
    r.number("length", p.length, 0.001f, SoundRecipe::kMaxSeconds);
    // A given length has to be above zero, so a zero at this point means the key was not there.
    if (r.ok() && p.length == 0) r.fail(r.at("length"), "missing (seconds)");
    // Noise has no pitch, so it alone may do without a frequency.
    if (r.ok() && p.tone.wave != Wave::Noise && p.freq == 0)
        r.fail(r.at("freq"), "missing (\"freq\" or \"note\")");
    if (r.ok() && p.at + p.length > SoundRecipe::kMaxSeconds)
        r.fail(r.at("length"),
               "the sound would be longer than " + num(SoundRecipe::kMaxSeconds) + " s");
    r.rejectUnknown();
}

// "C4 E4 G4:2 | C4+E4+G4:4 -:1" for tones, "k h s h" for drums.
Status readNotes(const std::string& text, bool drums, int octave, SoundTrack& t) {
    // The running start time, in beats from the beginning of the track. "C4:1 -:0.5 E4:2" puts C4
    // at 0 and E4 at 1.5, and the track ends up 3.5 beats long. A bar line only separates, like a
    // space, and is not checked against the beats.
    float beat = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(uint8_t(text[i])) || text[i] == '|') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !std::isspace(uint8_t(text[end])) && text[end] != '|') ++end;
        std::string tok = text.substr(i, end - i);
        i = end;
        TrackNote n;
        n.beat = beat;
        if (auto colon = tok.find(':'); colon != std::string::npos) {
            std::string len = tok.substr(colon + 1);
            char* stop = nullptr;
            double b = std::strtod(len.c_str(), &stop);
            // The whole text after the colon must be a number, so "2x" is refused. Writing the
            // range as a negated test also refuses the "nan" that strtod() accepts.
            if (len.empty() || *stop != '\0' || !(b > 0 && b <= 64))
                return Status::failed("'" + tok +
                                      "': a length after ':' is a number of beats from 0 to 64");
            n.beats = float(b);
            tok = tok.substr(0, colon);
        }
        // Done before the rest is skipped, because a rest must still push the following notes
        // back. The note itself already holds its start in n.beat.
        beat += n.beats;
        if (tok == "-") continue;  // a rest
        if (drums) {
            if (tok != "k" && tok != "s" && tok != "h")
                return Status::failed("'" + tok +
                                      "': drum hits are k (kick), s (snare) and h (hi-hat)");
            n.drum = tok[0];
        } else {
            size_t s = 0;
            // The `<=` gives a trailing plus one more turn: "C4+" yields an empty last name, which
            // is refused rather than dropped.
            while (s <= tok.size()) {
                size_t plus = tok.find('+', s);
                std::string name =
                    tok.substr(s, plus == std::string::npos ? std::string::npos : plus - s);
                float hz = 0;
                if (!SoundRecipe::noteFrequency(name, hz))
                    return Status::failed(
                        "'" + name +
                        "' is not a note name such as A4, C#5 or Eb3 (or '-' for a rest)");
                // The shift can carry a valid note past the limit, so the result is capped: B8 is
                // about 7902 Hz, and two octaves up it would be about 31609 Hz but is held at
                // 20000.
                n.freqs.push_back(std::min(kMaxFreq, hz * std::pow(2.0f, float(octave))));
                if (plus == std::string::npos) break;
                s = plus + 1;
            }
        }
        // A chord counts as one note and a rest as none.
        if (t.notes.size() >= kMaxNotes)
            return Status::failed("more than " + std::to_string(kMaxNotes) + " notes");
        t.notes.push_back(std::move(n));
    }
    // Includes rests at the end, so silence written there still counts in duration().
    t.beats = beat;
    return {};
}

void readTrack(const json& j, const std::string& ptr, std::optional<LoadError>& err,
               SoundTrack& t) {
    if (!j.is_object()) return void(err = LoadError{"", ptr, "expected an object"});
    Reader r(j, ptr, err);
    readTone(r, t.tone, false);
    t.drums = j.contains("wave") && j["wave"] == "drums";
    r.number("gate", t.gate, 0.05f, 1);
    float octave = 0;
    r.number("octave", octave, -4, 4);
    std::string notes;
    if (r.text("notes", notes)) {
        // The octave is read as a float and rounded to a whole one, so 1.4 shifts by 1. Drum hits
        // ignore it.
        if (Status read = readNotes(notes, t.drums, int(std::lround(octave)), t); !read)
            r.fail(r.at("notes"), read.message());
    } else if (r.ok()) {
        r.fail(r.at("notes"), "missing (a string of notes such as \"C4 E4 G4:2\")");
    }
    r.rejectUnknown();
}

}  // namespace

// Counts semitones as MIDI note numbers, with A4 = 69 = 440 Hz. "C#5" gives semitone 0 + 1 and
// octave 5, so 12 * 6 + 1 = 73, four above A4, or about 554.4 Hz. An accidental may cross the
// octave: "Cb4" is 59, the same as B3.
bool SoundRecipe::noteFrequency(const std::string& name, float& hz) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // The longest form has four characters, as in "C#-1".
    if (name.size() < 2 || name.size() > 4) return false;
    char letter = char(std::toupper(uint8_t(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semi = semis[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#')
        ++semi, ++i;
    else if (name[i] == 'b')
        --semi, ++i;
    if (i >= name.size()) return false;
    int octave = 0;
    bool negative = name[i] == '-';
    if (negative) ++i;
    // Exactly one digit must be left and it must be the last character, so "A10" and "A4x" fail.
    if (i + 1 != name.size() || !std::isdigit(uint8_t(name[i]))) return false;
    octave = (name[i] - '0') * (negative ? -1 : 1);
    if (octave > 8) return false;
    int midi = 12 * (octave + 1) + semi;
    hz = 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
    // This also turns away octaves that are too low: C-4 is about 1.02 Hz and passes, C-5 is half
    // that and does not. As hz has been written by now, callers must not use it after a false.
    return hz >= 1 && hz <= kMaxFreq;
}

float SoundRecipe::duration() const {
    // A set length overrides the contents, whether they are shorter or longer. Otherwise the part
    // or track that ends last decides: 16 beats at tempo 120 last 16 * 60 / 120 = 8 s. The echo's
    // tail is not counted.
    if (length > 0) return length;
    float end = 0;
    for (auto& p : parts) end = std::max(end, p.at + p.length);
    for (auto& t : tracks) end = std::max(end, t.beats * 60.0f / tempo);
    return end;
}

Status SoundRecipe::parse(const json& j, const std::string& pointer, SoundRecipe& out) {
    // Cleared first, so a recipe that is used again keeps nothing from its earlier contents.
    out = {};
    std::optional<LoadError> err;
    if (!j.is_object()) return LoadError{"", pointer, "expected an object"};
    Reader r(j, pointer, err);
    // A file recipe takes only "gain" besides the path. It returns before the other keys are read,
    // so "loop" or "parts" next to "file" is reported as unknown.
    if (r.text("file", out.file)) {
        const std::string& f = out.file;
        bool safe = !f.empty() && f[0] != '/' && f.find('\\') == std::string::npos &&
                    f.find("..") == std::string::npos && f.find(':') == std::string::npos;
        if (!safe)
            r.fail(r.at("file"),
                   "expected a path inside the content folder, such as \"sounds/hum.wav\"");
        r.number("gain", out.gain, 0, 4);
        r.rejectUnknown();
        return err;
    }
    r.number("gain", out.gain, 0, 4);
    r.flag("loop", out.loop);
    r.number("length", out.length, 0, kMaxSeconds);
    r.number("tempo", out.tempo, 20, 400);
    if (const json* e = r.get("echo")) {
        if (!e->is_object()) {
            r.fail(r.at("echo"), "expected an object with \"delay\", \"feedback\" and \"mix\"");
        } else {
            Reader er(*e, r.at("echo"), err);
            // Set only when the key is there, so an empty "echo": {} turns on an echo with these
            // values.
            out.echoDelay = 0.25f, out.echoFeedback = 0.3f, out.echoMix = 0.3f;
            er.number("delay", out.echoDelay, 0.01f, 2);
            er.number("feedback", out.echoFeedback, 0, 0.9f);
            er.number("mix", out.echoMix, 0, 1);
            er.rejectUnknown();
        }
    }
    auto list = [&](const char* key, size_t max, auto&& each) {
        const json* x = r.get(key);
        if (!x) return;
        if (!x->is_array()) return r.fail(r.at(key), "expected a list");
        // Checked before the first entry is read, so an oversized list adds nothing to the recipe.
        if (x->size() > max)
            return r.fail(r.at(key), "at most " + std::to_string(max) + " entries");
        // Stops at the first bad entry, as its error is the one to be reported.
        for (size_t i = 0; i < x->size() && !err; ++i)
            each((*x)[i], r.at(key) + "/" + std::to_string(i));
    };
    list("parts", kMaxParts, [&](const json& p, const std::string& ptr) {
        out.parts.emplace_back();
        readPart(p, ptr, err, out.parts.back());
    });
    list("tracks", kMaxTracks, [&](const json& t, const std::string& ptr) {
        out.tracks.emplace_back();
        readTrack(t, ptr, err, out.tracks.back());
    });
    r.rejectUnknown();
    // An empty list counts the same as a missing one.
    if (!err && out.parts.empty() && out.tracks.empty())
        err = LoadError{"", pointer, "a sound needs \"parts\", \"tracks\" or a \"file\""};
    // Has to wait until now, since a track's seconds depend on both its beats and the tempo. A
    // given length and each part were already limited when read.
    if (!err && out.duration() > kMaxSeconds)
        err = LoadError{"", pointer, "the sound would be longer than " + num(kMaxSeconds) + " s"};
    return err;
}

}  // namespace vox
