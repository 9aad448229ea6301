// SQLite's own integrity check of a store file, opened read-only so the check sees the file and
// its log exactly as they were left (by a killed writer, a failed write, a move-aside).
#pragma once

#include <sqlite3.h>

#include <string>

namespace voxtest {

// "ok" for a sound file; SQLite's first complaint, or "no answer", otherwise.
inline std::string quickCheck(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string result = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

}  // namespace voxtest
