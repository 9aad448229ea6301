// The console's SQL: operators, sessions, configuration history, records, bans and the audit log.
#include "server/PgConsoleStore.h"

#include <cstdio>

namespace voxserver {

using console::Outcome;

namespace sql {
// An operator without a lock has a null locked_until, which is read as 0.
const Statement kFindOperator{"console_find_operator", R"(
SELECT id, name, password_hash, wrong_passwords,
       coalesce(extract(epoch FROM locked_until)::bigint, 0)
FROM operators WHERE name = $1)"};
// In PostgreSQL xmax is 0 on a freshly inserted row and not on one the conflict branch has just
// updated, so the second column tells created from changed. Changing the password also clears the
// count of wrong ones and lifts a lock.
const Statement kUpsertOperator{"console_upsert_operator", R"(
INSERT INTO operators (name, password_hash) VALUES ($1, $2)
ON CONFLICT (name) DO UPDATE
  SET password_hash = EXCLUDED.password_hash, wrong_passwords = 0, locked_until = NULL
RETURNING id, xmax = 0)"};
const Statement kEndOperatorSessions{
    "console_end_operator_sessions",
    "DELETE FROM operator_sessions WHERE operator_id = $1::bigint"};
// The lock's rule in one statement (every expression sees the row as it was): tries while locked
// change nothing; the fifth wrong one in a row locks and starts the count again.
const Statement kWrongPassword{"console_wrong_password", R"(
UPDATE operators SET
  wrong_passwords = CASE WHEN locked_until > to_timestamp($2::bigint) THEN wrong_passwords
                         WHEN wrong_passwords + 1 >= $3::int THEN 0
                         ELSE wrong_passwords + 1 END,
  locked_until = CASE WHEN locked_until > to_timestamp($2::bigint) THEN locked_until
                      WHEN wrong_passwords + 1 >= $3::int
                        THEN to_timestamp($2::bigint) + make_interval(secs => $4::int)
                      ELSE locked_until END
WHERE id = $1::bigint
RETURNING wrong_passwords, coalesce(extract(epoch FROM locked_until)::bigint, 0))"};
// Clears only the count; an old locked_until stays, which does no harm once it lies in the past
// because the lock is judged by comparing times.
const Statement kGoodSignIn{"console_good_sign_in",
                            "UPDATE operators SET wrong_passwords = 0 WHERE id = $1::bigint"};
// Housekeeping only: kFindSession tests the expiry itself, so a session that has run out but is
// not yet purged is still not found.
const Statement kPurgeSessions{"console_purge_sessions",
                               "DELETE FROM operator_sessions WHERE expires_at < now()"};
const Statement kCreateSession{"console_create_session", R"(
INSERT INTO operator_sessions (id_hash, operator_id, expires_at)
VALUES ($1, $2::bigint, to_timestamp($3::bigint)))"};
const Statement kFindSession{"console_find_session", R"(
SELECT s.operator_id, o.name, extract(epoch FROM s.expires_at)::bigint
FROM operator_sessions s JOIN operators o ON o.id = s.operator_id
WHERE s.id_hash = $1 AND s.expires_at > to_timestamp($2::bigint))"};
const Statement kDeleteSession{"console_delete_session",
                               "DELETE FROM operator_sessions WHERE id_hash = $1"};
// The inner query takes the newest history row of each key to name who last changed it; a key
// without history gives an empty name.
const Statement kListConfig{"console_list_config", R"(
SELECT c.key, c.value, extract(epoch FROM c.updated_at)::bigint,
       coalesce((SELECT h.operator_name FROM config_history h WHERE h.key = c.key
                 ORDER BY h.id DESC LIMIT 1), '')
FROM config c ORDER BY c.key)"};
// All parts of the statement see the same snapshot, so `old` reads the value from before `put`
// writes. Changing "5" to "7" records both; a new key finds no old row and records NULL. The value
// and its history row commit together, and storing an unchanged value still adds a history row.
const Statement kSetConfig{"console_set_config", R"(
WITH old AS (SELECT value FROM config WHERE key = $1),
     put AS (INSERT INTO config (key, value) VALUES ($1, $2)
             ON CONFLICT (key) DO UPDATE SET value = EXCLUDED.value, updated_at = now()
             RETURNING key)
INSERT INTO config_history (key, old_value, new_value, operator_name)
SELECT key, (SELECT value FROM old), $2, $3 FROM put)"};
// The history row is made from the deleted one, so an absent key writes no history and returns no
// row. A NULL new_value marks the removal.
const Statement kRemoveConfig{"console_remove_config", R"(
WITH gone AS (DELETE FROM config WHERE key = $1 RETURNING key, value)
INSERT INTO config_history (key, old_value, new_value, operator_name)
SELECT key, value, NULL, $2 FROM gone RETURNING 1)"};
const Statement kConfigHistory{"console_config_history", R"(
SELECT key, old_value, new_value, operator_name, extract(epoch FROM changed_at)::bigint
FROM config_history ORDER BY id DESC LIMIT $1::int)"};
const Statement kPromoRedemptions{
    "console_promo_redemptions",
    "SELECT promo_key, count(*) FROM promo_redemptions GROUP BY promo_key"};
// Equal scores are ordered by seq, lowest first, which keeps the order stable between reads.
const Statement kTopRecords{"console_top_records", R"(
SELECT r.player_id, p.name, r.score, extract(epoch FROM r.reached_at)::bigint
FROM records r JOIN players p ON p.id = r.player_id
WHERE r.board = $1 AND r.period = $2 ORDER BY r.score DESC, r.seq LIMIT $3::int)"};
// $1 must already be escaped by likeLiteral, with the same backslash named in ESCAPE. True sorts
// after false, so the DESC puts the player whose id matches exactly ahead of those matched by
// name.
const Statement kSearchPlayers{"console_search_players", R"(
SELECT p.id, p.name, b.player_id IS NOT NULL, extract(epoch FROM p.created_at)::bigint
FROM players p LEFT JOIN player_bans b ON b.player_id = p.id
WHERE p.id = $2::bigint OR p.name ILIKE '%' || $1 || '%' ESCAPE '\'
ORDER BY p.id = $2::bigint DESC, p.id LIMIT $3::int)"};
// The audit entry is built from the deleted row, so nothing is logged unless a record really went.
// Board "daily", player 42, score 900 and reason "spam" give the target "daily/42" and the detail
// "score 900: spam"; without a reason the detail ends after the score.
const Statement kRemoveRecord{"console_remove_record", R"(
WITH gone AS (DELETE FROM records WHERE board = $1 AND period = $2 AND player_id = $3::bigint
              RETURNING score)
INSERT INTO audit_log (operator_name, action, target, detail)
SELECT $4, 'remove_record', $1 || '/' || $3, 'score ' || score || CASE WHEN $5 = '' THEN '' ELSE ': ' || $5 END
FROM gone RETURNING 1)"};
// Selecting the id from players makes an unknown player yield no row instead of a constraint
// error. Banning someone already banned replaces the reason but keeps the first operator's name in
// player_bans; the audit log gets the operator of this call.
const Statement kBan{"console_ban", R"(
WITH b AS (INSERT INTO player_bans (player_id, reason, operator_name)
           SELECT id, $2, $3 FROM players WHERE id = $1::bigint
           ON CONFLICT (player_id) DO UPDATE SET reason = EXCLUDED.reason
           RETURNING player_id)
INSERT INTO audit_log (operator_name, action, target, detail)
SELECT $3, 'ban', player_id::text, $2 FROM b RETURNING 1)"};
// The parameters stand in the same order as in kBan, because setBan passes one list to either
// statement.
const Statement kUnban{"console_unban", R"(
WITH b AS (DELETE FROM player_bans WHERE player_id = $1::bigint RETURNING player_id)
INSERT INTO audit_log (operator_name, action, target, detail)
SELECT $3, 'unban', player_id::text, $2 FROM b RETURNING 1)"};
const Statement kAuditLog{"console_audit_log", R"(
SELECT operator_name, action, target, detail, extract(epoch FROM at)::bigint
FROM audit_log ORDER BY id DESC LIMIT $1::int)"};
// A repeated redemption conflicts and returns no row, which is how recordRedemption tells a first
// one from a repeat.
const Statement kRecordRedemption{"console_record_redemption", R"(
INSERT INTO promo_redemptions (player_id, promo_key) VALUES ($1::bigint, $2)
ON CONFLICT DO NOTHING RETURNING 1)"};
}  // namespace sql

namespace {

std::string num(std::int64_t v) {
    return std::to_string(v);
}

// The search text as a LIKE pattern's literal part: its own % _ and \ match only themselves.
std::string likeLiteral(std::string_view s) {
    std::string out;
    for (char c : s) {
        // For example, "50%_a" becomes "50\%\_a". The backslash is escaped too, or one typed by
        // the user would change the meaning of the character after it.
        if (c == '%' || c == '_' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

}  // namespace

// In this class the clock only serves to pick a board's current period; the times for locks and
// sessions come in as arguments.
PgConsoleStore::PgConsoleStore(const ServerConfig& config, Pool& db, RankIndex& index,
                               TopCache& topCache, std::function<std::int64_t()> now)
    : config_(config), db_(db), index_(index), topCache_(topCache), now_(std::move(now)) {}

// Every query of the class goes through here, and this is where database errors become an Outcome.
// `rows` is assigned only on success. With emptyIsMissing, a statement that ran but gave no row
// counts as missing, so callers may then read row 0 without checking after ok.
Outcome PgConsoleStore::run(const Statement& s,
                            const std::vector<std::optional<std::string>>& params, Rows& rows,
                            bool emptyIsMissing) {
    DbError e;
    // The lease lasts for this one call, so two calls in one method do not share a transaction.
    // Changes that must commit together with their history or audit row are therefore single
    // statements.
    Lease c = db_.acquire(e);
    std::optional<Rows> got;
    if (c) got = c->run(s, params, e);
    if (!got) {
        // No connection or a database that is away is reported as unavailable and not logged; any
        // other error is a failed statement and goes to stderr.
        if (e.unavailable || !c) return Outcome::unavailable;
        std::fprintf(stderr, "voxarcade-server: console database: %s\n", e.detail.c_str());
        return Outcome::failed;
    }
    rows = *got;
    return emptyIsMissing && rows.size() == 0 ? Outcome::missing : Outcome::ok;
}

// The key depends on the current moment, so it can change between two calls. A board the
// configuration does not know is treated as all-time.
std::string PgConsoleStore::periodOf(std::string_view board) const {
    const BoardConfig* b = config_.board(std::string(board));
    return periodKey(b ? b->schedule : Schedule::AllTime, now_());
}

Outcome PgConsoleStore::findOperator(std::string_view name, console::OperatorAccount& out) {
    Rows r;
    Outcome o = run(sql::kFindOperator, {std::string(name)}, r, true);
    if (o != Outcome::ok) return o;
    out = {r.integer(0, 0),
           r.text(0, 1),
           r.text(0, 2),
           {static_cast<int>(r.integer(0, 3)), r.integer(0, 4)}};
    return o;
}

Outcome PgConsoleStore::upsertOperator(std::string_view name, std::string_view passwordHash,
                                       bool& created) {
    Rows r;
    Outcome o = run(sql::kUpsertOperator, {std::string(name), std::string(passwordHash)}, r, true);
    if (o != Outcome::ok) return o;
    // Booleans arrive in PostgreSQL's text form, "t" or "f".
    created = r.text(0, 1) == "t";
    // A new password ends whatever sessions the old one had opened.
    if (!created) o = run(sql::kEndOperatorSessions, {num(r.integer(0, 0))}, r);
    return o;
}

// The statement counts and locks in one step, so simultaneous tries cannot both start from the
// same count. With a limit of five, a stored count of 4 becomes 0 and the lock is set to now plus
// the duration. Tries during the lock return the same values, and the first wrong one after it
// gives 1. `after` is left alone unless the outcome is ok.
Outcome PgConsoleStore::recordWrongPassword(std::int64_t operatorId, std::int64_t now,
                                            console::LoginGate& after) {
    Rows r;
    Outcome o = run(sql::kWrongPassword,
                    {num(operatorId), num(now), num(console::kMaxWrongPasswords),
                     num(console::kLockDuration.count())},
                    r, true);
    if (o == Outcome::ok) after = {static_cast<int>(r.integer(0, 0)), r.integer(0, 1)};
    return o;
}

Outcome PgConsoleStore::recordGoodSignIn(std::int64_t operatorId) {
    Rows r;
    return run(sql::kGoodSignIn, {num(operatorId)}, r);
}

Outcome PgConsoleStore::createSession(std::string_view idHash, std::int64_t operatorId,
                                      std::int64_t expiresAt) {
    Rows r;
    // Expired sessions are cleared whenever a new one is made. If that fails, no session is
    // created and its outcome is returned.
    if (Outcome o = run(sql::kPurgeSessions, {}, r); o != Outcome::ok) return o;
    return run(sql::kCreateSession, {std::string(idHash), num(operatorId), num(expiresAt)}, r);
}

// An unknown session and an expired one both come back as missing, so the caller cannot tell them
// apart.
Outcome PgConsoleStore::findSession(std::string_view idHash, std::int64_t now,
                                    console::SessionInfo& out) {
    Rows r;
    Outcome o = run(sql::kFindSession, {std::string(idHash), num(now)}, r, true);
    if (o == Outcome::ok) out = {r.integer(0, 0), r.text(0, 1), r.integer(0, 2)};
    return o;
}

Outcome PgConsoleStore::deleteSession(std::string_view idHash) {
    Rows r;
    return run(sql::kDeleteSession, {std::string(idHash)}, r);
}

Outcome PgConsoleStore::listConfig(std::vector<console::ConfigEntry>& out) {
    Rows r;
    Outcome o = run(sql::kListConfig, {}, r);
    // The operator's name goes before the time here, the reverse of the column order in
    // kListConfig. Entries are appended; `out` is not cleared first.
    for (int i = 0; o == Outcome::ok && i < r.size(); ++i)
        out.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 3), r.integer(i, 2)});
    return o;
}

Outcome PgConsoleStore::setConfig(std::string_view key, std::string_view value,
                                  std::string_view operatorName) {
    Rows r;
    return run(sql::kSetConfig, {std::string(key), std::string(value), std::string(operatorName)},
               r);
}

Outcome PgConsoleStore::removeConfig(std::string_view key, std::string_view operatorName) {
    Rows r;
    return run(sql::kRemoveConfig, {std::string(key), std::string(operatorName)}, r, true);
}

Outcome PgConsoleStore::configHistory(int limit, std::vector<console::ConfigChange>& out) {
    Rows r;
    Outcome o = run(sql::kConfigHistory, {num(limit)}, r);
    for (int i = 0; o == Outcome::ok && i < r.size(); ++i) {
        console::ConfigChange c;
        c.key = r.text(i, 0);
        // NULL is kept apart from an empty text: an unset oldValue means the key was new, an unset
        // newValue that it was removed.
        if (!r.null(i, 1)) c.oldValue = r.text(i, 1);
        if (!r.null(i, 2)) c.newValue = r.text(i, 2);
        c.operatorName = r.text(i, 3);
        c.at = r.integer(i, 4);
        out.push_back(std::move(c));
    }
    return o;
}

Outcome PgConsoleStore::promoRedemptions(std::map<std::string, std::int64_t>& out) {
    Rows r;
    Outcome o = run(sql::kPromoRedemptions, {}, r);
    // Only keys redeemed at least once have a group, so a caller must take an absent key as zero.
    for (int i = 0; o == Outcome::ok && i < r.size(); ++i) out[r.text(i, 0)] = r.integer(i, 1);
    return o;
}

Outcome PgConsoleStore::topRecords(std::string_view board, int limit,
                                   std::vector<console::BoardRecord>& out) {
    Rows r;
    // Only the board's current period is listed. Ranks come from the row's position, counting from
    // 1, so players with equal scores still get different ranks.
    Outcome o = run(sql::kTopRecords, {std::string(board), periodOf(board), num(limit)}, r);
    for (int i = 0; o == Outcome::ok && i < r.size(); ++i)
        out.push_back({i + 1, r.integer(i, 0), r.text(i, 1), r.integer(i, 2), r.integer(i, 3)});
    return o;
}

Outcome PgConsoleStore::searchPlayers(std::string_view query, int limit,
                                      std::vector<console::PlayerSummary>& out) {
    // A query that is not a number searches with -1, which matches no player as long as ids are
    // not negative.
    std::int64_t id = -1;
    // Eighteen digits always fit in 64 bits, while nineteen might not and would make stoll throw;
    // longer numbers are searched as names only. "0042" looks for id 42 and also for names
    // containing "0042".
    bool digits = !query.empty() && query.size() <= 18 &&
                  query.find_first_not_of("0123456789") == std::string_view::npos;
    if (digits) id = std::stoll(std::string(query));
    Rows r;
    Outcome o = run(sql::kSearchPlayers, {likeLiteral(query), num(id), num(limit)}, r);
    for (int i = 0; o == Outcome::ok && i < r.size(); ++i)
        out.push_back({r.integer(i, 0), r.text(i, 1), r.text(i, 2) == "t", r.integer(i, 3)});
    return o;
}

Outcome PgConsoleStore::removeRecord(std::string_view board, std::int64_t playerId,
                                     std::string_view operatorName, std::string_view reason) {
    // Worked out once and reused, so the database, the index and the cache all drop the record
    // from the same period even if a new one begins meanwhile.
    std::string period = periodOf(board);
    Rows r;
    Outcome o = run(
        sql::kRemoveRecord,
        {std::string(board), period, num(playerId), std::string(operatorName), std::string(reason)},
        r, true);
    // The ranking forgets it at once; if the index is away, it is marked stale and rebuilt.
    if (o == Outcome::ok) {
        index_.remove(std::string(board), period, playerId);
        // Done after the delete has committed: a cache emptied earlier could be refilled by a read
        // that still saw the record.
        topCache_.invalidate(std::string(board), period);
    }
    return o;
}

Outcome PgConsoleStore::setBan(std::int64_t playerId, bool banned, std::string_view operatorName,
                               std::string_view reason) {
    Rows r;
    // Missing means an unknown player when banning, and a player who was not banned when
    // unbanning.
    return run(banned ? sql::kBan : sql::kUnban,
               {num(playerId), std::string(reason), std::string(operatorName)}, r, true);
}

Outcome PgConsoleStore::auditLog(int limit, std::vector<console::AuditEntry>& out) {
    Rows r;
    Outcome o = run(sql::kAuditLog, {num(limit)}, r);
    for (int i = 0; o == Outcome::ok && i < r.size(); ++i)
        out.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2), r.text(i, 3), r.integer(i, 4)});
    return o;
}

Outcome PgConsoleStore::recordRedemption(std::int64_t playerId, std::string_view key,
                                         bool& counted) {
    Rows r;
    Outcome o = run(sql::kRecordRedemption, {num(playerId), std::string(key)}, r);
    // False covers both a repeat and an error, so the returned outcome has to be looked at to tell
    // them apart.
    counted = o == Outcome::ok && r.size() == 1;
    return o;
}

}  // namespace voxserver
