// Applies the numbered migrations at start.
#include "server/Migrations.h"

namespace voxserver {

namespace {
// Any fixed number: the copies of the server agree on it.
const char* kLock = "SELECT pg_advisory_lock(7202600035)";
// Advisory locks of this kind belong to the session, not to a transaction, so the lock stays held
// across the separate commits below and has to be released on the same connection.
const char* kUnlock = "SELECT pg_advisory_unlock(7202600035)";
const Statement kApplied{"migrations_applied", "SELECT version FROM schema_migrations"};
const Statement kRecord{"migrations_record",
                        "INSERT INTO schema_migrations (version, name) VALUES ($1::int, $2)"};
}  // namespace

bool migrate(Connection& c, const std::vector<Migration>& all, int& applied, std::string& error) {
    applied = 0;
    DbError e;
    if (!c.exec(kLock, e)) {
        error = e.detail;
        return false;
    }
    bool ok = c.exec(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version int PRIMARY KEY, name text NOT NULL,"
        " applied_at timestamptz NOT NULL DEFAULT now())",
        e);
    // Read only after the lock is held, so versions recorded by a copy that had the lock before
    // are seen here and skipped.
    auto done = ok ? c.run(kApplied, {}, e) : std::nullopt;
    ok = ok && done;
    for (const Migration& m : all) {
        // This also guards the dereference of `done` below, which is empty whenever ok is false.
        if (!ok) break;
        bool have = false;
        for (int i = 0; i < done->size(); ++i) have = have || done->integer(i, 0) == m.version;
        if (have) continue;
        ok = transaction(c, e, [&] {
            return c.exec(m.sql, e) && c.run(kRecord, {std::to_string(m.version), m.name}, e);
        });
        if (ok)
            ++applied;
        else
            e.detail = "migration " + m.name + ": " + e.detail;
    }
    // The unlock gets its own error object, so `e` still holds the failure reported below.
    DbError ignored;
    c.exec(kUnlock, ignored);
    if (!ok) error = e.detail;
    return ok;
}

}  // namespace voxserver
