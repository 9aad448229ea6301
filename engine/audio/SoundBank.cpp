// Finding, making and keeping clips.
#include "engine/audio/SoundBank.h"

#include <nlohmann/json.hpp>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/scene/JsonRead.h"

namespace vox {

using nlohmann::json;

namespace {
// Turns a sound's name into a clip, from a recipe that loadText() has read or from a WAV path, and
// keeps what it made. clip() looks among the kept clips first, then asks the worker that
// prepareAll() started, and makes the clip on the calling thread if neither has it. The worker and
// the caller both go through make(), which only reads the recipes, so the worker must be stopped
// before the recipes change or go away. A failure is not kept, only the fact that it was warned
// about.
bool endsWithWav(std::string_view s) {
    if (s.size() < 4) return false;
    std::string tail(s.substr(s.size() - 4));
    for (char& c : tail) c = char(std::tolower(uint8_t(c)));
    return tail == ".wav";
}
// Paths from content must stay inside the content folder.
bool safeRelative(std::string_view p) {
    // This looks at the text alone, so it refuses more than real climbs: "a..b.wav" fails because
    // of its two dots. The colon rules out drive prefixes such as "C:".
    return !p.empty() && p[0] != '/' && p.find('\\') == std::string_view::npos &&
           p.find("..") == std::string_view::npos && p.find(':') == std::string_view::npos;
}
// A fixed seed per sound, so the same name always sounds the same.
uint32_t seedOf(std::string_view name) {
    // FNV-1a over the bytes of the name, relying on unsigned wrap-around. Zero is replaced by 1,
    // so the result is never 0. A different hash would change the seed that render() gets for each
    // recipe.
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
    return h ? h : 1;
}
}  // namespace

SoundBank::SoundBank(std::string contentRoot, int rate)
    : root_(std::move(contentRoot)), rate_(rate) {}

SoundBank::~SoundBank() {
    // The worker's callback holds `this` and reads recipes_, so it has to end while both still
    // exist.
    ahead_.stop();
}

void SoundBank::prepareAll() {
    // A recipe that names a file counts as 0 seconds and so goes behind the synthesized ones. With
    // sounds of 2 s and 30 s and one file, the order is 30 s, 2 s, file; equal lengths keep the
    // map's order by name.
    std::vector<std::pair<float, std::string>> order;
    for (auto& [name, r] : recipes_)
        if (!made_.count(name)) order.push_back({r.file.empty() ? r.duration() : 0.0f, name});
    // The longest first: music is what would stall a frame, and the first scene wants it soon.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (auto& [_, name] : order) names.push_back(name);
    // From here until ahead_.stop(), recipes_ is read from another thread and must not be
    // modified.
    ahead_.start(std::move(names), [this](const std::string& name) { return make(name); });
}

bool SoundBank::isMade(std::string_view name) const {
    return made_.count(name) || ahead_.isMade(std::string(name));
}

void SoundBank::waitPrepared() {
    ahead_.waitAll();
}

std::vector<LoadError> SoundBank::load() {
    FileBytes file = readWholeFile(root_ + "/sounds.json");
    if (file.missing()) return {};
    if (!file.ok()) return {LoadError{"content/sounds.json", "", file.status.message()}};
    return loadText(file.bytes, "content/sounds.json");
}

std::vector<LoadError> SoundBank::loadText(std::string_view text, const std::string& displayFile) {
    // Comes before the clearing because the worker may be reading recipes_ at this moment. Clips
    // already handed out live on through their shared pointers.
    ahead_.stop();
    recipes_.clear();
    made_.clear();
    std::vector<LoadError> errors;
    JsonDoc parsed = parseJson(text, displayFile);
    if (!parsed) return {parsed.error()};
    const json& doc = **parsed;
    if (!doc.is_object()) return {LoadError{displayFile, "", "expected an object"}};
    if (doc.contains("format") && doc["format"] != 1)
        errors.push_back({displayFile, "/format", "expected 1"});
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "format" && it.key() != "sounds")
            errors.push_back({displayFile, "/" + jsonPointerKey(it.key()), "unknown key"});
    auto sounds = doc.find("sounds");
    if (sounds == doc.end()) return errors;
    if (!sounds->is_object()) {
        errors.push_back({displayFile, "/sounds", "expected an object of sounds by name"});
        return errors;
    }
    for (auto it = sounds->begin(); it != sounds->end(); ++it) {
        // Parsed into a local, so a recipe that fails halfway never reaches recipes_.
        SoundRecipe recipe;
        std::string ptr = "/sounds/" + jsonPointerKey(it.key());
        if (Status read = SoundRecipe::parse(it.value(), ptr, recipe); !read) {
            LoadError e = read.error();
            // The parser knows only the place inside the document and leaves the file name blank.
            e.file = displayFile;
            errors.push_back(std::move(e));
            continue;
        }
        recipes_[it.key()] = std::move(recipe);
    }
    return errors;
}

bool SoundBank::has(std::string_view name) const {
    // A WAV path is judged by its form only. This can be true for a file that does not exist, for
    // which clip() then returns null.
    return recipes_.count(name) > 0 || (endsWithWav(name) && safeRelative(name));
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (auto& [name, r] : recipes_) out.push_back(name);
    return out;
}

std::shared_ptr<const SoundClip> SoundBank::clip(std::string_view name) {
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    std::shared_ptr<const SoundClip> made;
    std::string why = "there is no such sound in content/sounds.json";
    if (auto it = recipes_.find(name); it != recipes_.end()) {
        // An empty optional means the clip is still to be made, here and now. A result with a null
        // clip is a finished failure: its reason is in status, and it is not tried a second time
        // in this call.
        std::optional<Made> ahead =
            ahead_.take(it->first, [this](const std::string& n) { return make(n); });
        Made m = ahead ? std::move(*ahead) : make(it->first);
        made = std::move(m.clip);
        if (!made) why = m.status.message();
    } else if (endsWithWav(name)) {
        why = "a WAV clip is named by its path inside the content folder";
        if (safeRelative(name)) {
            auto file = makeFromFile(std::string(name), std::string(name), 1.0f);
            if (file)
                made = std::move(*file);
            else
                why = file.message();
        }
    }
    if (!made) {
        // insert() reports true only for a name not seen before, which limits the log to one line
        // per name. Nothing goes into made_, so a later call tries again, without a word if it
        // fails again.
        if (warned_.insert(std::string(name)).second)
            log::warning("sound '" + std::string(name) + "': " + why);
        return nullptr;
    }
    made_[std::string(name)] = made;
    return made;
}

SoundBank::Made SoundBank::make(const std::string& name) const {
    Made m;
    // The name must be a key of recipes_, as the result of find() is used unchecked. Both callers
    // take their names from that map.
    const SoundRecipe& r = recipes_.find(name)->second;
    if (!r.file.empty()) {
        auto file = makeFromFile(name, r.file, r.gain);
        if (file)
            m.clip = std::move(*file);
        else
            m.status = file.status();
    } else
        m.clip =
            std::make_shared<SoundClip>(name, rate_, 1, SoundSynth(rate_).render(r, seedOf(name)));
    return m;
}

Result<std::shared_ptr<const SoundClip>> SoundBank::makeFromFile(const std::string& name,
                                                                 const std::string& relative,
                                                                 float gain) const {
    // Converted to the output rate once, here, so playing it needs no resampling.
    Result<WavData> wav = WavFile::read(root_ + "/" + relative, 0, rate_);
    if (!wav) return Error::because("content/" + relative + ": " + wav.message());
    if (gain != 1.0f)
        for (float& s : wav->samples) s *= gain;
    return std::shared_ptr<const SoundClip>(
        std::make_shared<SoundClip>(name, wav->rate, wav->channels, std::move(wav->samples)));
}

}  // namespace vox
