// Opening the progress database for a service's own tables.
#include "engine/services/ServiceDatabase.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace vox {

sqlite3* openServiceDatabase(const std::string& path, const std::string& who,
                             const std::string& fallback) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        log::warning(who + ": cannot open " + path + " (" +
                     (db ? sqlite3_errmsg(db) : "no memory") + "); " + fallback);
        sqlite3_close(db);
        return nullptr;
    }
    // The progress store shares this file; wait for it rather than fail when it is writing.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return db;
}

}  // namespace vox
