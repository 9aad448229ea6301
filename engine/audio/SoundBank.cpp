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
bool endsWithWav(std::string_view s) {
    if (s.size() < 4) return false;
    std::string tail(s.substr(s.size() - 4));
    for (char& c : tail) c = char(std::tolower(uint8_t(c)));
    return tail == ".wav";
}
// Paths from content must stay inside the content folder.
bool safeRelative(std::string_view p) {
    return !p.empty() && p[0] != '/' && p.find('\\') == std::string_view::npos &&
           p.find("..") == std::string_view::npos && p.find(':') == std::string_view::npos;
}
// A fixed seed per sound, so the same name always sounds the same.
uint32_t seedOf(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
    return h ? h : 1;
}
}  // namespace

SoundBank::SoundBank(std::string contentRoot, int rate)
    : root_(std::move(contentRoot)), rate_(rate) {}
SoundBank::~SoundBank() = default;

std::vector<LoadError> SoundBank::load() {
    FileBytes file = readWholeFile(root_ + "/sounds.json");
    if (file.missing()) return {};
    if (!file.ok()) return {LoadError{"content/sounds.json", "", file.error}};
    return loadText(file.bytes, "content/sounds.json");
}

std::vector<LoadError> SoundBank::loadText(std::string_view text, const std::string& displayFile) {
    recipes_.clear();
    made_.clear();
    std::vector<LoadError> errors;
    LoadError err;
    auto parsed = parseJson(text, displayFile, err);
    if (!parsed) return {err};
    const json& doc = *parsed;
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
        SoundRecipe recipe;
        std::string ptr = "/sounds/" + jsonPointerKey(it.key());
        if (auto err = SoundRecipe::parse(it.value(), ptr, recipe)) {
            err->file = displayFile;
            errors.push_back(*err);
            continue;
        }
        recipes_[it.key()] = std::move(recipe);
    }
    return errors;
}

bool SoundBank::has(std::string_view name) const {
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
        const SoundRecipe& r = it->second;
        if (!r.file.empty()) {
            made = makeFromFile(std::string(name), r.file, r.gain, why);
        } else {
            made = std::make_shared<SoundClip>(std::string(name), rate_, 1,
                                               SoundSynth(rate_).render(r, seedOf(name)));
        }
    } else if (endsWithWav(name)) {
        why = "a WAV clip is named by its path inside the content folder";
        if (safeRelative(name))
            made = makeFromFile(std::string(name), std::string(name), 1.0f, why);
    }
    if (!made) {
        if (warned_.insert(std::string(name)).second)
            log::warning("sound '" + std::string(name) + "': " + why);
        return nullptr;
    }
    made_[std::string(name)] = made;
    return made;
}

std::shared_ptr<const SoundClip> SoundBank::makeFromFile(const std::string& name,
                                                         const std::string& relative, float gain,
                                                         std::string& why) {
    WavData wav;
    std::string error;
    // Converted to the output rate once, here, so playing it needs no resampling.
    if (!WavFile::read(root_ + "/" + relative, wav, error, 0, rate_)) {
        why = "content/" + relative + ": " + error;
        return nullptr;
    }
    if (gain != 1.0f)
        for (float& s : wav.samples) s *= gain;
    return std::make_shared<SoundClip>(name, wav.rate, wav.channels, std::move(wav.samples));
}

}  // namespace vox
