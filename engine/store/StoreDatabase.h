// The progress store's file: one SQLite database in WAL mode with a single table of key and
// value. It knows how to open, check, read, write and move aside a damaged file; the store above
// it decides what to keep in memory and when to try again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Error.h"
#include "engine/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vox {

class StoreDatabase {
  public:
    enum class Failure {
        None,
        Damaged,      // not a database, or it fails its integrity check
        Unavailable,  // cannot be opened or written now (read-only folder, disk full, locked)
    };
    struct Opened {
        std::unique_ptr<StoreDatabase> db;
        Failure failure = Failure::None;
        std::string message;
    };

    // Opens (creating when missing) the file at `path` for reading and writing, checks it and
    // makes sure its table exists. `vfs` names an SQLite VFS; empty means the platform's own.
    static Opened open(const std::string& path, const std::string& vfs, int busyTimeoutMs);
    // Reads every row of a file that cannot be opened for writing, without changing anything
    // on disk; false when even that fails.
    static bool readWithoutWriting(const std::string& path, const std::string& vfs,
                                   std::vector<StoreEntry>& out);
    // Renames the file and its -wal, -shm and -journal companions to "<path>.corrupt-<time stamp>";
    // the new name of the file, or why not.
    static Result<std::string> moveAside(const std::string& path);

    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    Result<std::vector<StoreEntry>> readAll();
    // Inserts or replaces one value in a transaction of its own.
    Status put(std::string_view key, const StoreValue& value);
    // Inserts or replaces several values in one transaction: all of them or none.
    Status putAll(const std::vector<StoreEntry>& entries);
    // Copies the log into the main file and flushes both to the disk.
    Status checkpoint();
    // Pages in the write log after the last commit. The connection never folds the log back by
    // itself (that flush would land on whatever frame wrote); its owner decides when.
    int logFrames() const { return logFrames_; }

  private:
    explicit StoreDatabase(sqlite3* db) : db_(db) {}
    Status bindAndStep(std::string_view key, const StoreValue& value);
    std::string lastError() const;

    static int onCommit(void* self, sqlite3* db, const char* name, int frames);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int logFrames_ = 0;
};

}  // namespace vox
