// The progress store's SQLite file.
#include "engine/store/StoreDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace vox {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO progress(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string errorOf(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg.empty() ? sqlite3_errstr(rc) : msg;
}

// Runs a statement to its end; the text of its first row's first column goes to `firstText`.
int run(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstText) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            *firstText = t ? t : "";
        }
        first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool readRows(sqlite3* db, std::vector<StoreEntry>& out, int& rcOut) {
    sqlite3_stmt* st = nullptr;
    rcOut = sqlite3_prepare_v2(db, "SELECT key, value FROM progress", -1, &st, nullptr);
    if (rcOut != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
        std::string key(k ? k : "", size_t(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: {
                // Only 32-bit values are written; anything wider (another tool) saturates.
                sqlite3_int64 v = sqlite3_column_int64(st, 1);
                constexpr sqlite3_int64 lo = std::numeric_limits<int32_t>::min();
                constexpr sqlite3_int64 hi = std::numeric_limits<int32_t>::max();
                out.push_back({std::move(key), int32_t(v < lo ? lo : v > hi ? hi : v)});
                break;
            }
            case SQLITE_FLOAT:
                out.push_back({std::move(key), float(sqlite3_column_double(st, 1))});
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                auto* t = static_cast<const char*>(sqlite3_column_blob(st, 1));
                out.push_back(
                    {std::move(key), std::string(t ? t : "", size_t(sqlite3_column_bytes(st, 1)))});
                break;
            }
            default:
                break;  // NULL never comes from us; skip it
        }
    }
    sqlite3_finalize(st);
    rcOut = rc == SQLITE_DONE ? SQLITE_OK : rc;
    return rcOut == SQLITE_OK;
}

// "file:" URI of a path, for the immutable read of a file in a folder we cannot write.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        } else {
            uri += char(c);
        }
    }
    return uri + "?immutable=1";
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

StoreDatabase::Opened StoreDatabase::open(const std::string& path, const std::string& vfs,
                                          int busyTimeoutMs) {
    Opened result;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             vfs.empty() ? nullptr : vfs.c_str());
    auto fail = [&](int code) {
        result.failure = isDamage(code) ? Failure::Damaged : Failure::Unavailable;
        result.message = errorOf(db, code);
        sqlite3_close_v2(db);
        return std::move(result);
    };
    if (rc != SQLITE_OK) return fail(rc);
    // Another copy of the game (or the dump) may hold the lock for a moment; wait rather than fail.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    // Until the file passes its check, closing must not fold the log into it or delete the log:
    // a damaged store is moved aside as it was found, log and all.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // WAL keeps a killed process from tearing the file; NORMAL syncs at checkpoints, which is
    // safe against crashes of the game and cheap enough to write through on every change.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        rc = run(db, pragma);
        if (rc != SQLITE_OK) return fail(rc);
    }
    std::string check;
    rc = run(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        result.failure = Failure::Damaged;
        result.message = "integrity check: " + check;
        sqlite3_close_v2(db);
        return result;
    }
    rc = run(db, kSchema);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    auto store = std::unique_ptr<StoreDatabase>(new StoreDatabase(db));
    // No automatic checkpoints: the commit that crossed SQLite's threshold would pay for the
    // flush to the disk, on the main thread. The hook only counts the log's pages.
    sqlite3_wal_autocheckpoint(db, 0);
    sqlite3_wal_hook(db, &StoreDatabase::onCommit, store.get());
    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &store->upsert_, nullptr);
    if (rc != SQLITE_OK) {
        result.failure = isDamage(rc) ? Failure::Damaged : Failure::Unavailable;
        result.message = errorOf(db, rc);
        return result;  // the unique_ptr closes it
    }
    result.db = std::move(store);
    return result;
}

bool StoreDatabase::readWithoutWriting(const std::string& path, const std::string& vfs,
                                       std::vector<StoreEntry>& out) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    const char* vfsName = vfs.empty() ? nullptr : vfs.c_str();
    // First a plain read-only open (sees the log too); a WAL file in a folder we cannot write
    // cannot make its -shm file, so then read the main file as it stands.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        int rc = attempt == 0 ? sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, vfsName)
                              : sqlite3_open_v2(fileUri(path).c_str(), &db,
                                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfsName);
        std::vector<StoreEntry> rows;
        bool ok = rc == SQLITE_OK && readRows(db, rows, rc);
        sqlite3_close_v2(db);
        if (ok) {
            out = std::move(rows);
            return true;
        }
    }
    return false;
}

Result<std::string> StoreDatabase::moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string base = path + ".corrupt-" + timeStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return Result<std::string>::failed(ec.message());
    // The log, its index and a rollback journal belong to the damaged file: they go with it,
    // or a fresh store would replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code e2;
        if (fs::exists(path + suffix, e2)) fs::rename(path + suffix, target + suffix, e2);
    }
    return target;
}

int StoreDatabase::onCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<StoreDatabase*>(self)->logFrames_ = frames;
    return SQLITE_OK;
}

StoreDatabase::~StoreDatabase() {
    sqlite3_finalize(upsert_);
    // The last connection to close checkpoints the log into the main file.
    sqlite3_close_v2(db_);
}

std::string StoreDatabase::lastError() const {
    return sqlite3_errmsg(db_);
}

Result<std::vector<StoreEntry>> StoreDatabase::readAll() {
    int rc;
    std::vector<StoreEntry> rows;
    if (readRows(db_, rows, rc)) return rows;
    return Result<std::vector<StoreEntry>>::failed(errorOf(db_, rc));
}

Status StoreDatabase::bindAndStep(std::string_view key, const StoreValue& value) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    switch (value.index()) {
        case 0:
            sqlite3_bind_int(upsert_, 2, std::get<0>(value));
            break;
        case 1:
            sqlite3_bind_double(upsert_, 2, double(std::get<1>(value)));
            break;
        default: {
            const std::string& s = std::get<2>(value);
            sqlite3_bind_text(upsert_, 2, s.data(), int(s.size()), SQLITE_TRANSIENT);
        }
    }
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc == SQLITE_DONE) return {};
    return Status::failed(errorOf(db_, rc));
}

Status StoreDatabase::put(std::string_view key, const StoreValue& value) {
    // A single statement outside BEGIN is its own transaction.
    return bindAndStep(key, value);
}

Status StoreDatabase::putAll(const std::vector<StoreEntry>& entries) {
    int rc = run(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return Status::failed(errorOf(db_, rc));
    for (const StoreEntry& e : entries) {
        if (Status step = bindAndStep(e.key, e.value); !step) {
            if (!sqlite3_get_autocommit(db_)) run(db_, "ROLLBACK");
            return step;
        }
    }
    rc = run(db_, "COMMIT");
    if (rc == SQLITE_OK) return {};
    Status failed = Status::failed(errorOf(db_, rc));
    if (!sqlite3_get_autocommit(db_)) run(db_, "ROLLBACK");
    return failed;
}

Status StoreDatabase::checkpoint() {
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    return Status::failed(errorOf(db_, rc));
}

}  // namespace vox
