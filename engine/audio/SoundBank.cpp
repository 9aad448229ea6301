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

SoundBank::~SoundBank() {
    stopPreparing();
}

void SoundBank::stopPreparing() {
    if (!worker_.joinable()) return;
    stop_ = true;
    changed_.notify_all();
    worker_.join();
    stop_ = false;
    std::lock_guard lock(mutex_);
    jobs_.clear();
    queue_.clear();
}

void SoundBank::prepareAll() {
    stopPreparing();
    std::vector<std::pair<float, std::string>> order;
    for (auto& [name, r] : recipes_)
        if (!made_.count(name)) order.push_back({r.file.empty() ? r.duration() : 0.0f, name});
    // The longest first: music is what would stall a frame, and the first scene wants it soon.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    {
        std::lock_guard lock(mutex_);
        for (auto& [_, name] : order) {
            jobs_[name] = Job{};
            queue_.push_back(name);
        }
    }
    if (!order.empty()) worker_ = std::thread([this] { prepareLoop(); });
}

void SoundBank::prepareLoop() {
    std::unique_lock lock(mutex_);
    while (!stop_ && !queue_.empty()) {
        std::string name = std::move(queue_.front());
        queue_.pop_front();
        auto job = jobs_.find(name);
        if (job == jobs_.end() || job->second.stage != Stage::Queued) continue;
        job->second.stage = Stage::Making;
        const SoundRecipe& recipe = recipes_.find(name)->second;  // not changed while we run
        lock.unlock();
        std::string why;
        auto clip = make(name, recipe, why);
        lock.lock();
        job->second.clip = std::move(clip);
        job->second.why = std::move(why);
        job->second.stage = Stage::Made;
        changed_.notify_all();
    }
    changed_.notify_all();
}

bool SoundBank::isMade(std::string_view name) const {
    if (made_.count(name)) return true;
    std::lock_guard lock(mutex_);
    auto it = jobs_.find(name);
    return it != jobs_.end() && it->second.stage == Stage::Made;
}

void SoundBank::waitPrepared() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        if (stop_) return true;
        for (auto& [_, j] : jobs_)
            if (j.stage != Stage::Made) return false;
        return true;
    });
}

std::vector<LoadError> SoundBank::load() {
    FileBytes file = readWholeFile(root_ + "/sounds.json");
    if (file.missing()) return {};
    if (!file.ok()) return {LoadError{"content/sounds.json", "", file.error}};
    return loadText(file.bytes, "content/sounds.json");
}

std::vector<LoadError> SoundBank::loadText(std::string_view text, const std::string& displayFile) {
    stopPreparing();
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
        bool takenHere = true;
        if (worker_.joinable()) {
            std::unique_lock lock(mutex_);
            if (auto job = jobs_.find(name); job != jobs_.end()) {
                if (job->second.stage == Stage::Making)
                    changed_.wait(lock, [&] { return job->second.stage == Stage::Made; });
                if (job->second.stage == Stage::Made) {
                    made = job->second.clip;
                    why = job->second.why;
                    takenHere = false;
                } else {
                    job->second.stage = Stage::Made;  // not begun: made here, now
                }
            }
        }
        if (takenHere) made = make(it->first, it->second, why);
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

std::shared_ptr<const SoundClip> SoundBank::make(const std::string& name, const SoundRecipe& r,
                                                 std::string& why) const {
    if (!r.file.empty()) return makeFromFile(name, r.file, r.gain, why);
    return std::make_shared<SoundClip>(name, rate_, 1, SoundSynth(rate_).render(r, seedOf(name)));
}

std::shared_ptr<const SoundClip> SoundBank::makeFromFile(const std::string& name,
                                                         const std::string& relative, float gain,
                                                         std::string& why) const {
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
