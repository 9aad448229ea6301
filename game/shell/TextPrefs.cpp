// The text preference file's table, its load and its flush.
#include "game/shell/TextPrefs.h"

#include <memory>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/store/AtomicFile.h"

namespace game {

namespace {
// Three short entries; a file far bigger than that is not ours to read whole.
constexpr size_t kMaxFileBytes = size_t(1) << 20;
}  // namespace

TextPrefs::TextPrefs(const std::string& folder) {
    if (!folder.empty()) path_ = folder + "/" + kFileName;
}

TextPrefs::~TextPrefs() {
    if (!saver_.joinable()) return;
    {
        std::lock_guard lock(saveMutex_);
        stopSaving_ = true;  // what was handed over is still written first
    }
    saveWake_.notify_all();
    saver_.join();
}

namespace {
// The game's table, kept by the engine for the whole run of the app and flushed on the way out,
// so a run that ends saves what it changed even when no scene asked for a flush.
struct SharedTable {
    std::unique_ptr<TextPrefs> table;
    ~SharedTable() {
        if (table) table->flush();
    }
};
}  // namespace

TextPrefs& TextPrefs::shared(vox::Engine& engine) {
    SharedTable& shared = engine.appState<SharedTable>();
    if (!shared.table) shared.table = std::make_unique<TextPrefs>(engine.dataDir());
    return *shared.table;
}

void TextPrefs::load() {
    if (loaded_) return;
    loaded_ = true;
    if (path_.empty()) return;
    // What a crashed or killed copy of the game was writing when it stopped.
    vox::removeStaleTemporaries(path_);
    // Only the first line counts; the file is small, so read it whole and cut.
    vox::FileBytes file = vox::readWholeFile(path_, kMaxFileBytes);
    if (file.missing()) return;  // a first start: the table stays empty
    if (!file.ok()) {
        vox::log::warning("TextPrefs load: cannot read " + path_ + " (" + file.status.message() +
                          "); starting with an empty table");
        return;
    }
    const std::string& bytes = file.bytes;
    std::string_view line = PrefsFormat::firstLine(bytes);
    if (line.empty()) {
        vox::log::warning("TextPrefs load: " + path_ +
                          (bytes.empty() ? " is empty" : " starts with an empty line") +
                          "; starting with an empty table");
        return;
    }
    PrefsParse parsed = PrefsFormat::parse(line);
    for (auto& note : parsed.notes) {
        // The unsupported-type line keeps its own wording; the others say where they come from.
        if (note.level == vox::LogLevel::Error)
            vox::log::error(note.text);
        else
            vox::log::write(note.level, "TextPrefs load: " + path_ + ": " + note.text);
    }
    for (auto& e : parsed.entries) {
        index_.emplace(e.key, entries_.size());
        entries_.push_back(std::move(e));
    }
}

const PrefsValue* TextPrefs::find(std::string_view key) {
    load();
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].value;
}

const PrefsValue* TextPrefs::readOrInsert(std::string_view key, PrefsType type,
                                          const PrefsValue& fallback) {
    if (const PrefsValue* v = find(key)) return v->type == type ? v : &fallback;
    put(key, fallback);
    return &fallback;
}

int32_t TextPrefs::readInt(std::string_view key, int32_t fallback) {
    PrefsValue def = PrefsValue::ofInt(fallback);
    return readOrInsert(key, PrefsType::Int, def)->i;
}

bool TextPrefs::readFlag(std::string_view key, bool fallback) {
    PrefsValue def = PrefsValue::ofFlag(fallback);
    return readOrInsert(key, PrefsType::Flag, def)->flag;
}

float TextPrefs::readFloat(std::string_view key, float fallback) {
    PrefsValue def = PrefsValue::ofFloat(fallback);
    return readOrInsert(key, PrefsType::Float, def)->f;
}

std::string TextPrefs::readString(std::string_view key, std::string_view fallback) {
    PrefsValue def = PrefsValue::ofString(std::string(fallback));
    return readOrInsert(key, PrefsType::String, def)->text;
}

bool TextPrefs::contains(std::string_view key) {
    return find(key) != nullptr;
}

void TextPrefs::put(std::string_view key, PrefsValue value) {
    load();
    changed_ = true;
    std::string k(key);
    if (auto it = index_.find(k); it != index_.end()) {
        entries_[it->second].value = std::move(value);
        return;
    }
    index_.emplace(k, entries_.size());
    entries_.push_back({std::move(k), std::move(value)});
}

const std::vector<PrefsEntry>& TextPrefs::entries() {
    load();
    return entries_;
}

bool TextPrefs::flush() {
    load();
    finishSaving();
    if (!changed_) return true;
    return noteWritten(path_.empty()
                           ? vox::Status::failed("no data folder")
                           : vox::replaceFileAtomically(path_, PrefsFormat::serialize(entries_)));
}

void TextPrefs::save() {
    load();
    noteSaved();
    if (!changed_) return;
    if (path_.empty()) {
        noteWritten(vox::Status::failed("no data folder"));
        return;
    }
    {
        std::lock_guard lock(saveMutex_);
        toSave_ = PrefsFormat::serialize(entries_);
        if (!saver_.joinable()) saver_ = std::thread([this] { writeSaves(); });
    }
    saveWake_.notify_one();
}

bool TextPrefs::finishSaving() {
    {
        std::unique_lock lock(saveMutex_);
        saveIdle_.wait(lock, [&] { return !toSave_ && !saving_; });
    }
    return noteSaved();
}

void TextPrefs::writeSaves() {
    std::unique_lock lock(saveMutex_);
    while (true) {
        saveWake_.wait(lock, [&] { return toSave_ || stopSaving_; });
        if (!toSave_) break;
        std::string bytes = std::move(*toSave_);
        toSave_.reset();
        saving_ = true;
        lock.unlock();
        vox::Status written = vox::replaceFileAtomically(path_, bytes);
        lock.lock();
        saving_ = false;
        savedSince_ = true;
        saveError_ = written ? std::nullopt : std::optional<std::string>(written.message());
        if (!toSave_) saveIdle_.notify_all();
    }
}

bool TextPrefs::noteSaved() {
    std::optional<std::string> error;
    {
        std::lock_guard lock(saveMutex_);
        if (!savedSince_) return !failing_;
        savedSince_ = false;
        error = saveError_;
    }
    return noteWritten(error ? vox::Status::failed(*error) : vox::Status{});
}

bool TextPrefs::noteWritten(const vox::Status& written) {
    if (written) {
        if (failing_) vox::log::info("TextPrefs flush: " + path_ + " can be written again");
        failing_ = false;
        return true;
    }
    // One line per run of failures: a full disk must not fill the log a line per flush.
    if (!failing_)
        vox::log::warning("TextPrefs flush: cannot write " +
                          (path_.empty() ? std::string(kFileName) : path_) + " (" + written.message() +
                          "); the values stay in memory");
    failing_ = true;
    return false;
}

}  // namespace game
