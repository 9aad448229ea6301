// The checkpoint thread of the progress store.
#include "engine/store/StoreCheckpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace vox {

namespace {

// The log was copied into the file whole: the next write starts it over from its beginning,
// and starting it over flushes its new header to the disk first, which can take a long while
// when the disk is busy. This thread makes that write itself (the database's own header page
// written again as it stands), so the game's next write only adds to the log. True when the
// log did start over with it; false when the game was writing (it holds the lock, or wrote in
// between, so this write only added to the log).
bool startLogOver(sqlite3* db) {
    // After a commit SQLite says how many pages the log holds: this write's one alone when the
    // log started over with it.
    int pages = -1;
    sqlite3_wal_hook(
        db,
        [](void* out, sqlite3*, const char*, int n) {
            *static_cast<int*>(out) = n;
            return SQLITE_OK;
        },
        &pages);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_wal_hook(db, nullptr, nullptr);
        return false;
    }
    sqlite3_stmt* read = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW)
        version = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    bool wrote = version >= 0 &&
                 sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(),
                              nullptr, nullptr, nullptr) == SQLITE_OK;
    bool committed =
        sqlite3_exec(db, wrote ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_wal_hook(db, nullptr, nullptr);
    return wrote && committed && pages == 1;
}

}  // namespace

StoreCheckpointer::StoreCheckpointer(std::string path, std::string vfs)
    : path_(std::move(path)), vfs_(std::move(vfs)) {
    thread_ = std::thread([this] { run(); });
}

StoreCheckpointer::~StoreCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void StoreCheckpointer::request() {
    {
        std::lock_guard lock(mutex_);
        ++requested_;
    }
    wake_.notify_one();
}

uint64_t StoreCheckpointer::completed() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void StoreCheckpointer::waitIdle() {
    std::unique_lock lock(mutex_);
    uint64_t target = requested_;
    if (served_ < target) {
        hurry_ = true;  // nothing is written while the caller waits: no need to wait for a pause
        wake_.notify_all();
    }
    idle_.wait(lock, [&] { return served_ >= target || stop_; });
}

void StoreCheckpointer::run() {
    sqlite3* db = nullptr;
    // Read and write, but never create: the store made the file and checked it before this
    // thread was started; if it is gone now, there is nothing to fold back.
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             vfs_.empty() ? nullptr : vfs_.c_str());
    if (rc == SQLITE_OK) {
        // This connection only checkpoints; closing it must not do one more on the way out.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_wal_autocheckpoint(db, 0);
        // A connection learns that the file keeps a write log from its first read; until then
        // a checkpoint finds no log and does nothing.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || served_ < requested_; });
        if (stop_) break;
        uint64_t upTo = requested_;
        bool done = false;
        // PASSIVE: copies what no reader still needs and never waits for the game's writes. A
        // failure (a full disk) leaves the log as it was; a later request tries again. The log
        // starts over only once all of it is in the file, so writes that came in meanwhile are
        // copied by another round a little later, until a round finds nothing new.
        int lastLogged = -1;
        for (int round = 0; db && round < 8 && !stop_; ++round) {
            if (round > 0) {
                wake_.wait_for(lock, std::chrono::milliseconds(std::min(10 << round, 160)),
                               [&] { return stop_ || hurry_; });
                if (stop_) break;
            }
            lock.unlock();
            int logged = 0, copied = 0;
            int rc =
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
            lock.lock();
            if (rc != SQLITE_OK) break;
            done = true;
            // All of it is in: the log starts over now, before a write of the game's can.
            if (logged > 0 && copied >= logged) {
                lock.unlock();
                bool over = startLogOver(db);
                lock.lock();
                if (over) break;
            }
            if (copied >= logged && logged == lastLogged) break;
            lastLogged = logged;
        }
        served_ = upTo;
        if (done) ++completed_;
        if (served_ >= requested_) hurry_ = false;
        idle_.notify_all();
    }
    idle_.notify_all();
    lock.unlock();
    sqlite3_close_v2(db);
}

}  // namespace vox
