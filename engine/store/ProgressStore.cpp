// The progress store: memory first, the file at once, and patience when the file says no.
#include "engine/store/ProgressStore.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/store/StoreCheckpointer.h"
#include "engine/store/StoreDatabase.h"

namespace vox {

ProgressStore::ProgressStore(ProgressStoreOptions options) : options_(std::move(options)) {
    if (options_.path.empty()) return;
    if (!options_.readOnly && attach()) return;
    // The file is there but cannot be written now (a read-only folder, say): show the player's
    // progress all the same, and save changes once the folder can be written again.
    std::vector<StoreEntry> rows;
    if (StoreDatabase::readWithoutWriting(options_.path, options_.vfs, rows))
        for (auto& r : rows) values_.insert_or_assign(std::move(r.key), std::move(r.value));
}

ProgressStore::~ProgressStore() {
    // The store's own connection closes last and folds the log back on its way out.
    checkpointer_.reset();
    if (waiting_.empty()) return;
    if (attach()) writeWaiting();
    if (!waiting_.empty())
        log::error("progress store: " + std::to_string(waiting_.size()) +
                   " changed values could not be saved to " + options_.path);
}

const StoreValue* ProgressStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int32_t ProgressStore::readInt(std::string_view key, int32_t fallback) const {
    const StoreValue* v = find(key);
    return v && v->index() == 0 ? std::get<0>(*v) : fallback;
}

float ProgressStore::readFloat(std::string_view key, float fallback) const {
    const StoreValue* v = find(key);
    return v && v->index() == 1 ? std::get<1>(*v) : fallback;
}

std::string ProgressStore::readString(std::string_view key, std::string_view fallback) const {
    const StoreValue* v = find(key);
    return v && v->index() == 2 ? std::get<2>(*v) : std::string(fallback);
}

bool ProgressStore::contains(std::string_view key) const {
    return find(key) != nullptr;
}

std::vector<StoreEntry> ProgressStore::entries() const {
    std::vector<StoreEntry> out;
    out.reserve(values_.size());
    for (auto& [k, v] : values_) out.push_back({k, v});
    std::sort(out.begin(), out.end(),
              [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return out;
}

void ProgressStore::write(std::string_view key, StoreValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Some behaviours store the same value every frame; the file has it already.
        if (it->second == value && !waiting_.contains(key)) return;
        it->second = std::move(value);
    } else {
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    if (options_.path.empty() || options_.readOnly) return;

    if (!db_ || !waiting_.empty()) {
        // Marked first: attaching reads the file, and what waits here is newer than the file.
        waiting_.emplace(it->first);
        if (attach()) writeWaiting();
        return;
    }
    Status saved = db_->put(it->first, it->second);
    if (saved) {
        checkLogLength();
        return noteSuccess();
    }
    waiting_.emplace(it->first);
    noteFailure("could not save \"" + it->first + "\" to " + options_.path, saved.message());
}

void ProgressStore::writeAll(std::vector<StoreEntry> values) {
    bool changed = false;
    for (StoreEntry& e : values) {
        auto it = values_.find(e.key);
        if (it != values_.end()) {
            if (it->second == e.value && !waiting_.contains(e.key)) continue;
            it->second = std::move(e.value);
        } else {
            it = values_.emplace(std::move(e.key), std::move(e.value)).first;
        }
        // Marked first: everything waiting goes to the file in one transaction, so the values
        // of this batch reach it together whenever they do.
        if (!options_.path.empty() && !options_.readOnly) waiting_.emplace(it->first);
        changed = true;
    }
    if (changed && !options_.path.empty() && attach()) writeWaiting();
}

bool ProgressStore::attach() {
    if (db_) return true;
    if (options_.path.empty() || options_.readOnly) return false;
    auto opened = StoreDatabase::open(options_.path, options_.vfs, options_.busyTimeoutMs);
    if (opened.failure == StoreDatabase::Failure::Damaged) {
        Result<std::string> aside = StoreDatabase::moveAside(options_.path);
        if (!aside) {
            noteFailure(
                options_.path + " is damaged (" + opened.message + ") and could not be moved aside",
                aside.message());
            return false;
        }
        movedAside_ = *aside;
        log::error("progress store: " + options_.path + " was damaged (" + opened.message +
                   "); moved it to " + *aside + " and started a fresh store");
        opened = StoreDatabase::open(options_.path, options_.vfs, options_.busyTimeoutMs);
    }
    if (!opened.db) {
        noteFailure("cannot open " + options_.path, opened.message);
        return false;
    }
    Result<std::vector<StoreEntry>> rows = opened.db->readAll();
    if (!rows) {
        noteFailure("cannot read " + options_.path, rows.message());
        return false;
    }
    db_ = std::move(opened.db);
    checkpointer_ = std::make_unique<StoreCheckpointer>(options_.path, options_.vfs);
    // The file may hold what another run wrote meanwhile; only values waiting here are newer.
    for (auto& r : *rows)
        if (!waiting_.contains(r.key))
            values_.insert_or_assign(std::move(r.key), std::move(r.value));
    return true;
}

bool ProgressStore::writeWaiting() {
    std::vector<StoreEntry> batch;
    batch.reserve(waiting_.size());
    for (auto& key : waiting_) batch.push_back({key, values_.at(key)});
    if (Status saved = db_->putAll(batch); !saved) {
        noteFailure(
            "could not save " + std::to_string(batch.size()) + " values to " + options_.path,
            saved.message());
        return false;
    }
    waiting_.clear();
    checkLogLength();
    noteSuccess();
    return true;
}

void ProgressStore::checkLogLength() {
    int frames = db_->logFrames();
    if (frames < logAtLastRequest_) logAtLastRequest_ = 0;  // the log started over
    int every = options_.checkpointFrames;
    if (every <= 0 || frames - logAtLastRequest_ < every || !checkpointer_) return;
    logAtLastRequest_ = frames;
    checkpointer_->request();
}

void ProgressStore::sceneEntered(Engine&) {
    if (checkpointer_ && db_ && db_->logFrames() > 0) checkpointer_->request();
}

bool ProgressStore::saveNow() {
    if (!attach()) return false;
    if (!waiting_.empty() && !writeWaiting()) return false;
    // One checkpoint at a time: the thread's, if it is taking one, ends first.
    if (checkpointer_) checkpointer_->waitIdle();
    if (Status flushed = db_->checkpoint(); !flushed) {
        noteFailure("could not flush " + options_.path + " to the disk", flushed.message());
        return false;
    }
    return true;
}

void ProgressStore::noteFailure(const std::string& what, const std::string& why) {
    // One line per run of failures: a value written every frame must not flood the log.
    if (failing_) return;
    failing_ = true;
    log::error("progress store: " + what + " (" + why +
               "); the values stay in memory and are saved at the next write");
}

void ProgressStore::noteSuccess() {
    if (!failing_) return;
    failing_ = false;
    log::info("progress store: " + options_.path +
              " can be written again; every waiting value is saved");
}

ProgressStore& progressStore(const Engine& engine) {
    if (auto* store = engine.module<ProgressStore>()) return *store;
    log::error("progress store: this engine has none; the player's progress cannot be kept");
    std::abort();
}

}  // namespace vox
