// The outbox tables in the progress database.
#include "engine/services/Outbox.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/ServiceDatabase.h"
#include "engine/services/SqlStatement.h"

namespace vox {

namespace {

// Holds reports until they are delivered, as a list in memory mirrored by a database table, with a
// small text cache kept the same way. The constructor loads what an earlier run left; add() folds
// a new report into the waiting ones and writes it, front() offers the oldest and remove() drops
// it once dealt with. Without a database the same calls work on memory alone. An item whose write
// failed gets a negative id, which tells remove() that it has no row.
const char* kindName(OutboxItem::Kind k) {
    switch (k) {
        case OutboxItem::Kind::Score:
            return "score";
        case OutboxItem::Kind::Total:
            return "total";
        case OutboxItem::Kind::Progress:
            return "progress";
        case OutboxItem::Kind::Name:
            return "name";
        case OutboxItem::Kind::Redemption:
            return "redemption";
    }
    return "score";
}

// Must stay the inverse of kindName(): these words are stored in the table, and a row whose word
// is no longer known is skipped at loading.
std::optional<OutboxItem::Kind> kindByName(const std::string& s) {
    if (s == "score") return OutboxItem::Kind::Score;
    if (s == "total") return OutboxItem::Kind::Total;
    if (s == "progress") return OutboxItem::Kind::Progress;
    if (s == "name") return OutboxItem::Kind::Name;
    if (s == "redemption") return OutboxItem::Kind::Redemption;
    return std::nullopt;
}

// Whether `kept` (of the same kind and target) already says all that `fresh` says: a score or
// progress at least as high, the same nickname, a redemption of the same key.
bool covers(const OutboxItem& kept, const OutboxItem& fresh) {
    switch (fresh.kind) {
        case OutboxItem::Kind::Score:
            // Equality counts as covered, so reporting the same score twice adds nothing.
            return kept.score >= fresh.score;
        case OutboxItem::Kind::Total:
            return false;
        case OutboxItem::Kind::Progress:
            return kept.progress >= fresh.progress;
        case OutboxItem::Kind::Name:
            return kept.name == fresh.name;
        case OutboxItem::Kind::Redemption:
            return true;
    }
    return false;
}

}  // namespace

Outbox::Outbox(std::string path) : path_(std::move(path)) {
    // A null db_ is the memory-only mode that the other methods test for.
    if (path_.empty()) return;
    db_ = openServiceDatabase(path_, "online", "reports to the server are kept for this run only");
    if (!db_) return;
    bool made = exec(
        "CREATE TABLE IF NOT EXISTS online_outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, kind "
        "TEXT NOT NULL, target TEXT NOT NULL, score INTEGER NOT NULL, progress REAL NOT NULL, "
        "name TEXT NOT NULL, submission TEXT NOT NULL)");
    made = made && exec(
                       "CREATE TABLE IF NOT EXISTS online_cache (key TEXT PRIMARY KEY NOT NULL, "
                       "value TEXT NOT NULL)");
    // The error text belongs to the connection, so it is read before the close. Nulling db_ then
    // turns durable() false and sends later reports down the memory path.
    if (!made) {
        log::warning("online: cannot prepare its tables in " + path_ + " (" + sqlite3_errmsg(db_) +
                     "); reports to the server are kept for this run only");
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Ids grow with each insert and AUTOINCREMENT does not reuse them, so ordering by id restores
    // the oldest-first order front() depends on.
    SqlStatement s(db_,
                   "SELECT id, kind, target, score, progress, name, submission FROM online_outbox "
                   "ORDER BY id");
    while (s && s.step() == SQLITE_ROW) {
        auto kind = kindByName(s.text(1));
        // The row stays in the table; it is only left out of this run's list.
        if (!kind) continue;
        OutboxItem item;
        item.id = sqlite3_column_int64(s.get(), 0);
        item.kind = *kind;
        item.target = s.text(2);
        item.score = sqlite3_column_int64(s.get(), 3);
        item.progress = sqlite3_column_double(s.get(), 4);
        item.name = s.text(5);
        item.submission = s.text(6);
        items_.push_back(std::move(item));
    }
    SqlStatement c(db_, "SELECT key, value FROM online_cache");
    while (c && c.step() == SQLITE_ROW) cache_[c.text(0)] = c.text(1);
}

Outbox::~Outbox() {
    if (db_) sqlite3_close(db_);
}

// False without a database as well, which is how add() learns that no transaction was opened.
bool Outbox::exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Outbox::insert(OutboxItem& item) {
    // Counts 1, 2, 3 and so on. These cannot collide with row ids, since no rows are loaded when
    // db_ is null.
    if (!db_) {
        item.id = ++memoryIds_;
        return true;
    }
    SqlStatement s(db_,
                   "INSERT INTO online_outbox (kind, target, score, progress, name, submission) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    if (!s) return false;
    s.bind(1, std::string(kindName(item.kind))), s.bind(2, item.target), s.bind(3, item.score);
    s.bind(4, item.progress), s.bind(5, item.name), s.bind(6, item.submission);
    if (s.step() != SQLITE_DONE) return false;
    item.id = sqlite3_last_insert_rowid(db_);
    return true;
}

// Works in three steps: find what the report replaces, change the disk, then change the list. With
// a score of 50 waiting, adding 30 returns the id of the 50, while adding 80 drops the 50 and
// queues the 80 at the end. If the 50 is being sent, it stays and the 80 waits behind it.
int64_t Outbox::add(OutboxItem item, int64_t sending) {
    std::vector<int64_t> replaced;
    for (const OutboxItem& kept : items_) {
        if (kept.kind != item.kind || kept.target != item.target) continue;
        if (item.kind == OutboxItem::Kind::Total) break;  // every share counts
        // Returning here drops the replaced list unused, which is fine because nothing has been
        // deleted yet.
        if (covers(kept, item)) return kept.id;  // the waiting (or travelling) report says it all
        // A report on its way stays as it is; the new one waits behind it.
        if (kept.id != sending) replaced.push_back(kept.id);
    }
    // The delete and the insert land together, or neither does: a kill in between loses nothing.
    bool tx = exec("BEGIN IMMEDIATE");
    bool ok = true;
    for (int64_t id : replaced) {
        // In memory mode there are no rows to delete; the list itself is trimmed further down.
        if (!db_) break;
        SqlStatement d(db_, "DELETE FROM online_outbox WHERE id = ?1");
        d.bind(1, id);
        // Keeps an earlier failure: a later delete that works must not turn ok back to true.
        ok = d && d.step() == SQLITE_DONE && ok;
    }
    ok = insert(item) && ok;
    // A failed commit clears ok too, so it takes the same rollback path as a failed insert.
    if (tx && ok) ok = exec("COMMIT");
    if (!ok) {
        if (tx) exec("ROLLBACK");
        log::warning("online: cannot keep a report in " + path_ + " (" +
                     (db_ ? sqlite3_errmsg(db_) : "no database") +
                     "); it is kept for this run only");
        // Overwrites any id insert() gave, since that row was rolled back. Negative numbers keep
        // clear of the positive ids of real rows.
        item.id = -(++memoryIds_);
        replaced.clear();  // the old ones stay on disk; this one lives in memory beside them
    }
    // Done only once the outcome on disk is known, so that the list drops the old reports only if
    // their replacement was kept.
    std::erase_if(items_, [&](const OutboxItem& i) {
        return std::find(replaced.begin(), replaced.end(), i.id) != replaced.end();
    });
    items_.push_back(item);
    return item.id;
}

std::optional<OutboxItem> Outbox::front() const {
    if (items_.empty()) return std::nullopt;
    // A copy, so it stays valid while items_ changes. The item itself remains queued until
    // remove() is called with its id.
    return items_.front();
}

void Outbox::remove(int64_t id) {
    std::erase_if(items_, [id](const OutboxItem& i) { return i.id == id; });
    // Ids of zero or below have no row behind them, so the list was all there was to clean.
    if (!db_ || id <= 0) return;
    SqlStatement d(db_, "DELETE FROM online_outbox WHERE id = ?1");
    d.bind(1, id);
    if (!d || d.step() != SQLITE_DONE)
        log::warning("online: cannot drop a delivered report from " + path_ + " (" +
                     sqlite3_errmsg(db_) + "); the server will count it once all the same");
}

// A key never cached and one cached with an empty text look the same to the caller.
std::string Outbox::cached(const std::string& key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? std::string() : it->second;
}

void Outbox::cache(const std::string& key, const std::string& value) {
    // Memory first: cached() gives the new text for the rest of the run even if the write below
    // fails.
    cache_[key] = value;
    if (!db_) return;
    SqlStatement s(db_,
                   "INSERT INTO online_cache (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO "
                   "UPDATE SET value = excluded.value");
    s.bind(1, key), s.bind(2, value);
    if (!s || s.step() != SQLITE_DONE)
        log::warning("online: cannot cache " + key + " in " + path_ + " (" + sqlite3_errmsg(db_) +
                     ")");
}

}  // namespace vox
