// The progress store: every persistent value of the game, by key. Reads are answered from memory;
// each write goes to the SQLite file at once in a transaction of its own, so a value survives a
// crash the moment the write returns. A damaged file is moved aside and a fresh store starts; a
// write that fails for now (disk full, read-only folder) keeps the value in memory and is tried
// again at the next write or save. Keys are compared byte for byte: " LockSkin1" and "LockSkin1"
// are two keys, and so are a Latin "C" and a Cyrillic "С".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Module.h"
#include "engine/store/StoreValue.h"

namespace vox {

class Engine;
class StoreCheckpointer;
class StoreDatabase;

struct ProgressStoreOptions {
    std::string path;          // the database file; empty keeps everything in memory only
    std::string vfs;           // an SQLite VFS name; empty is the platform's own
    int busyTimeoutMs = 2000;  // how long a write waits for another process's lock
    // Log pages (4 KB each) after which the checkpoint thread folds the log back into the file
    // (SQLite's own default); 0 leaves it to scene loads, the explicit save and the exit.
    int checkpointFrames = 1000;
    // Reads the file as it is and never writes it (looking at a save while the game runs):
    // changes stay in memory.
    bool readOnly = false;
};

class ProgressStore : public Module {
  public:
    // The file's name inside the engine's data folder.
    static constexpr const char* kFileName = "progress.db";

    explicit ProgressStore(ProgressStoreOptions options);
    ~ProgressStore() override;
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // Reads give `fallback` when the key is missing or holds another type.
    int32_t readInt(std::string_view key, int32_t fallback = 0) const;
    float readFloat(std::string_view key, float fallback = 0) const;
    std::string readString(std::string_view key, std::string_view fallback = {}) const;
    bool contains(std::string_view key) const;

    void writeInt(std::string_view key, int32_t value) { write(key, StoreValue(value)); }
    void writeFloat(std::string_view key, float value) { write(key, StoreValue(value)); }
    void writeString(std::string_view key, std::string_view value) {
        write(key, StoreValue(std::string(value)));
    }
    // Values that belong together (a price and what it bought): the file takes all of them in
    // one transaction or none of them, so a crash never keeps one without the others. When the
    // file cannot take them now they wait in memory together, and go together later.
    void writeAll(std::vector<StoreEntry> values);

    // The explicit save: writes whatever is still waiting and flushes the file to the disk.
    // True when every value is safely there.
    bool saveNow();

    // Every key and value, sorted by the key's bytes.
    std::vector<StoreEntry> entries() const;

    const std::string& path() const { return options_.path; }
    // Whether the file is open for writing (false while the store runs from memory).
    bool onDisk() const { return db_ != nullptr; }
    // Values changed in memory that are not in the file yet.
    size_t waitingWrites() const { return waiting_.size(); }
    // Where a damaged file was moved at start (empty when none was).
    const std::string& movedAside() const { return movedAside_; }
    // The thread that folds the write log back into the file (null while off the disk).
    StoreCheckpointer* checkpointer() const { return checkpointer_.get(); }

    // A scene load is a quiet moment to fold the log back (on the checkpoint thread).
    void sceneEntered(Engine& engine) override;

  private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, StoreValue, KeyHash, std::equal_to<>>;

    const StoreValue* find(std::string_view key) const;
    void write(std::string_view key, StoreValue value);
    // Opens the file when it is not open; true when it is.
    bool attach();
    bool writeWaiting();
    void noteFailure(const std::string& what, const std::string& why);
    void noteSuccess();
    // Asks for a checkpoint once the log has grown by another checkpointFrames pages.
    void checkLogLength();

    ProgressStoreOptions options_;
    Table values_;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> waiting_;
    std::unique_ptr<StoreDatabase> db_;
    // After db_: it stops before the store's own connection closes.
    std::unique_ptr<StoreCheckpointer> checkpointer_;
    int logAtLastRequest_ = 0;
    std::string movedAside_;
    bool failing_ = false;  // inside a run of failed writes (logged once per run)
};

// An engine's progress store. Every engine the game or a test makes has one (the app refuses to
// start without it); asking an engine that has none is a fault, reported and ended at once
// rather than answered from a stand-in that would lose every write.
ProgressStore& progressStore(const Engine& engine);

}  // namespace vox
