// Every SQL statement of the server, and how the index and the database answer together.
#include "server/PgServices.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "protocol/Json.h"
#include "server/Token.h"

namespace voxserver {

using voxproto::LeaderboardEntry;

namespace sql {
// The outer SELECT reads the table as it stood before the insert, so a new device is found only
// through `made` and a known one only through the second arm. A known device keeps its stored
// name, and $2 is ignored. If another transaction inserts the same device meanwhile, both arms can
// be empty and no row comes back, which signIn() handles by asking again.
const Statement kSignIn{"sign_in", R"(
WITH made AS (
  INSERT INTO players (device_hash, name) VALUES (decode($1, 'hex'), $2)
  ON CONFLICT (device_hash) DO NOTHING RETURNING id)
SELECT id FROM made UNION ALL SELECT id FROM players WHERE device_hash = decode($1, 'hex') LIMIT 1)"};
// RETURNING doubles as the existence check: an unknown id updates nothing and gives no row.
const Statement kRename{"rename",
                        "UPDATE players SET name = $2, updated_at = now() WHERE id = $1::bigint "
                        "RETURNING id, name"};
// Many submissions in one statement, so in one transaction and one commit (the group commit).
// Parameters are arrays, one element per submission: player, submission id, board, period, score.
// A banned player's submissions count for nothing; a submission id already seen counts once (also
// twice in one batch); each record takes the best (or the sum) of its new submissions, and equal
// scores order by who came first in the batch. Rows are locked in key order, so two batches of two
// copies never wait for each other in a circle. One row per submission, in their order: banned,
// whether this statement changed the record, and the record as it stands after it.
std::string writeBatch(const char* combine, const char* update) {
    // `combine` folds one player's new submissions into a score, and `update` says when and how an
    // existing record changes. `numbered` draws seq in batch order, before `written` sorts by key
    // for locking, so ties follow arrival and not the key. The final SELECT sees `records` as it
    // was before this statement: `w` carries the new values, and `r` is the fallback for a record
    // left alone. If both are null, the player has no record there.
    return std::string(R"(
WITH input AS (
  SELECT * FROM unnest($1::bigint[], $2::text[], $3::text[], $4::text[], $5::bigint[])
    WITH ORDINALITY AS t(player_id, submission_id, board, period, score, ord)),
allowed AS (
  SELECT DISTINCT ON (player_id, submission_id) * FROM input i
  WHERE NOT EXISTS (SELECT 1 FROM player_bans b WHERE b.player_id = i.player_id)
  ORDER BY player_id, submission_id, ord),
claimed AS (
  INSERT INTO submissions (player_id, submission_id, board, score)
  SELECT player_id, submission_id, board, score FROM allowed ORDER BY player_id, submission_id
  ON CONFLICT DO NOTHING RETURNING player_id, submission_id),
news AS (
  SELECT a.board, a.period, a.player_id, )") +
           combine + R"( AS score, min(a.ord) AS ord
  FROM allowed a JOIN claimed c USING (player_id, submission_id)
  GROUP BY a.board, a.period, a.player_id),
numbered AS (
  SELECT n.*, nextval('record_seq') AS seq FROM (SELECT * FROM news ORDER BY ord) n),
written AS (
  INSERT INTO records (board, period, player_id, score, seq)
  SELECT board, period, player_id, score, seq FROM numbered ORDER BY board, period, player_id
  ON CONFLICT (board, period, player_id) DO UPDATE )" +
           update + R"(
  RETURNING board, period, player_id, score, seq)
SELECT EXISTS (SELECT 1 FROM player_bans b WHERE b.player_id = i.player_id),
       w.player_id IS NOT NULL, coalesce(w.score, r.score), coalesce(w.seq, r.seq)
FROM input i
LEFT JOIN written w ON w.board = i.board AND w.period = i.period AND w.player_id = i.player_id
LEFT JOIN records r ON r.board = i.board AND r.period = i.period AND r.player_id = i.player_id
ORDER BY i.ord)";
}
// The strict comparison lets the earlier of two equal scores keep its place. With a record of 500
// at seq 7, another 500 writes nothing and the answer stays 500 at seq 7, while 600 replaces it
// and takes the new seq.
const std::string kWriteBestSql = writeBatch("max(a.score)", R"(
  SET score = EXCLUDED.score, seq = EXCLUDED.seq, reached_at = now()
  WHERE records.score < EXCLUDED.score)");
// The cap is 2^53, applied both to the batch's sum and to the new total: a record 10 below the cap
// that gains 25 stops at the cap. sum() over bigint yields numeric, so it cannot overflow before
// LEAST cuts it and the cast follows. A sum of 0 leaves an existing record and its seq untouched.
const std::string kWriteTotalSql = writeBatch("LEAST(sum(a.score), 9007199254740992)::bigint", R"(
  SET score = LEAST(records.score + EXCLUDED.score, 9007199254740992), seq = EXCLUDED.seq,
      reached_at = now()
  WHERE EXCLUDED.score > 0)");
// Must stay below the string it points into: statics of one file are initialised in the order they
// are written.
const Statement kWriteBest{"write_best", kWriteBestSql.c_str()};
const Statement kWriteTotal{"write_total", kWriteTotalSql.c_str()};
const Statement kRecordOf{"record_of",
                          "SELECT score, seq FROM records WHERE board = $1 AND period = $2 AND "
                          "player_id = $3::bigint"};
// Counts the records ahead of a given score and seq, by the same order the top uses. With 900, 700
// at seq 3 and 700 at seq 9, the last one has two ahead of it.
const Statement kRankOf{"rank_of", R"(
SELECT count(*) FROM records WHERE board = $1 AND period = $2
  AND (score > $3::bigint OR (score = $3::bigint AND seq < $4::bigint)))"};
const Statement kTop{"top", R"(
SELECT r.player_id, p.name, r.score, r.seq FROM records r JOIN players p ON p.id = r.player_id
WHERE r.board = $1 AND r.period = $2 ORDER BY r.score DESC, r.seq LIMIT $3::int)"};
// Continues strictly after the (score, seq) of the last row shown instead of using an offset, so
// records that enter higher up do not shift the next page. $3 is the limit here as in kTop, and
// the cursor's values come after it.
const Statement kTopAfter{"top_after", R"(
SELECT r.player_id, p.name, r.score, r.seq FROM records r JOIN players p ON p.id = r.player_id
WHERE r.board = $1 AND r.period = $2
  AND (r.score < $4::bigint OR (r.score = $4::bigint AND r.seq > $5::bigint))
ORDER BY r.score DESC, r.seq LIMIT $3::int)"};
// Sorted from the worst upwards, so that LIMIT keeps the nearest neighbours and not the board's
// leaders. The rows therefore arrive in reverse of the display order, and around() walks them
// backwards.
const Statement kAbove{"above", R"(
SELECT r.player_id, p.name, r.score, r.seq FROM records r JOIN players p ON p.id = r.player_id
WHERE r.board = $1 AND r.period = $2
  AND (r.score > $3::bigint OR (r.score = $3::bigint AND r.seq < $4::bigint))
ORDER BY r.score, r.seq DESC LIMIT $5::int)"};
// Here the nearest come first in display order already, so around() appends them as they are.
const Statement kBelow{"below", R"(
SELECT r.player_id, p.name, r.score, r.seq FROM records r JOIN players p ON p.id = r.player_id
WHERE r.board = $1 AND r.period = $2
  AND (r.score < $3::bigint OR (r.score = $3::bigint AND r.seq > $4::bigint))
ORDER BY r.score DESC, r.seq LIMIT $5::int)"};
// Rows come back in no promised order, and ids without a player are simply absent, so names()
// matches by id and not by position.
const Statement kNames{"names", "SELECT id, name FROM players WHERE id = ANY($1::bigint[])"};
// Walks the board by player_id, each call starting after the last id of the one before. The 5000
// must equal the number rebuild() compares with, because a shorter batch is its sign of the end.
const Statement kRebuildBatch{"rebuild_batch", R"(
SELECT player_id, score, seq FROM records WHERE board = $1 AND period = $2 AND player_id > $3::bigint
ORDER BY player_id LIMIT 5000)"};
// Progress never goes back, and the first unlock time is kept. A report of 40 after 70 returns 70;
// a report of 100 sets unlocked_at, and later reports leave that time as it is.
const Statement kProgress{"progress", R"(
INSERT INTO achievements (player_id, achievement, progress, unlocked_at)
VALUES ($1::bigint, $2, $3::float8, CASE WHEN $3::float8 >= 100 THEN now() END)
ON CONFLICT (player_id, achievement) DO UPDATE
  SET progress = GREATEST(achievements.progress, EXCLUDED.progress),
      unlocked_at = COALESCE(achievements.unlocked_at, EXCLUDED.unlocked_at), updated_at = now()
RETURNING progress, unlocked_at IS NOT NULL)"};
const Statement kAchievements{"achievements",
                              "SELECT achievement, progress, unlocked_at IS NOT NULL FROM "
                              "achievements WHERE player_id = $1::bigint"};
const Statement kConfig{"config", "SELECT key, value FROM config ORDER BY key"};
// A default is written only for a key that operators never touched: one they removed stays removed.
const Statement kSeedConfig{"seed_config", R"(
INSERT INTO config (key, value) SELECT $1, $2
WHERE NOT EXISTS (SELECT 1 FROM config_history WHERE key = $1) ON CONFLICT DO NOTHING)"};
const Statement kPing{"ping", "SELECT 1"};
}  // namespace sql

namespace {
std::string num(std::int64_t v) {
    return std::to_string(v);
}
// How many names a copy holds at most (some tens of bytes each).
constexpr std::size_t kNamesHeld = 200000;
}  // namespace

// A submission waiting for its group's commit.
struct PgServices::PendingWrite {
    std::int64_t player;
    // The board, the period and the submission id are references to submit()'s arguments. They
    // stay valid because submit() does not return before `finished` is set.
    const BoardConfig& board;
    const std::string& period;
    std::int64_t score;
    const std::string& submissionId;
    // Set by the committer.
    bool banned = false, changed = false, haveRecord = false;
    // Meaningful only when `haveRecord` is true.
    std::int64_t best = 0, seq = 0;
    // Filled early when the write failed; commit() then leaves this entry out of the index and
    // rank steps.
    std::optional<Result<voxproto::RecordAnswer>> answer;
    // Set under the queue's lock once `answer` is final; the waiter reads nothing before.
    bool finished = false;
    // One per waiter, so finishing a submission wakes only its own thread.
    std::condition_variable done;
};

// The threads start in the body, once all members in the initialiser list are built, because the
// loops use them at once.
PgServices::PgServices(const ServerConfig& config, Pool& db, RankIndex& index, Metrics& metrics,
                       TopCache& topCache, int committers)
    : config_(config),
      db_(db),
      index_(index),
      metrics_(metrics),
      topCache_(topCache),
      names_(topCache.ttl(), kNamesHeld),
      rateLimit_(index, config.requestsPerMinute) {
    worker_ = std::thread([this] { rebuildLoop(); });
    // At least one committer runs even for a count of 0 or less; without one, submit() would wait
    // forever.
    for (int i = 0; i < std::max(1, committers); ++i)
        committers_.emplace_back([this] { commitLoop(); });
}

// Stops the rebuild thread first, then the committers, which finish what is still queued before
// they leave. A rebuild they request in that time is only noted in `pending_`, with no thread left
// to run it. All threads must be joined here, since destroying a joinable std::thread ends the
// process.
PgServices::~PgServices() {
    {
        // The flag is set under the mutex so that the loop cannot test it, miss the notification
        // and then sleep. The same holds for `stopWrites_` below.
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    worker_.join();
    {
        std::lock_guard lock(writeM_);
        stopWrites_ = true;
    }
    writeWaiting_.notify_all();
    for (auto& t : committers_) t.join();
}

// Turns a database error into an answer: 503 when the storage is unavailable, so the client may
// try again, otherwise 500, with the detail written only to the log. Each call adds one to the
// error count, so a batch of 40 submissions that gets no connection adds 40.
template <typename T>
Result<T> PgServices::dbFailure(const DbError& e) {
    ++metrics_.dbErrors;
    if (e.unavailable)
        return Result<T>::fail(503, voxproto::errc::kUnavailable,
                               "the storage is unavailable, try again");
    std::fprintf(stderr, "voxarcade-server: database: %s\n", e.detail.c_str());
    return Result<T>::fail(500, voxproto::errc::kInternal, "internal error");
}

// Each default is a statement of its own. A failure midway leaves the earlier ones written, and
// running it again does not overwrite them.
bool PgServices::seedConfig(std::string& error) {
    DbError e;
    Lease c = db_.acquire(e);
    for (const auto& [k, v] : config_.remoteConfigDefaults)
        if (!c || !c->run(sql::kSeedConfig, {k, v}, e)) {
            error = e.detail;
            return false;
        }
    return true;
}

// Only the SHA-256 of the device id reaches the database. The name counts only when this call
// creates the player.
Result<std::int64_t> PgServices::signIn(const std::string& deviceId, const std::string& name) {
    DbError e;
    Lease c = db_.acquire(e);
    if (!c) return dbFailure<std::int64_t>(e);
    std::string hash = toHex(sha256(deviceId));
    // Two first sign-ins of one device at once: the loser's statement may not see the winner's
    // row yet, and simply asks again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto rows = c->run(sql::kSignIn, {hash, name}, e);
        if (!rows) return dbFailure<std::int64_t>(e);
        if (rows->size() == 1) return {rows->integer(0, 0), {}};
    }
    return Result<std::int64_t>::fail(503, voxproto::errc::kUnavailable, "try again");
}

Result<voxproto::PlayerAnswer> PgServices::rename(std::int64_t player, const std::string& name) {
    DbError e;
    Lease c = db_.acquire(e);
    if (!c) return dbFailure<voxproto::PlayerAnswer>(e);
    auto rows = c->run(sql::kRename, {num(player), name}, e);
    if (!rows) return dbFailure<voxproto::PlayerAnswer>(e);
    // No row means that the id is unknown, which is the caller's fault and not counted as a
    // database error.
    if (rows->size() == 0)
        return Result<voxproto::PlayerAnswer>::fail(401, voxproto::errc::kUnauthorized,
                                                    "no such player");
    // The name may stand in any board's cached top: none of them is answered from memory again.
    topCache_.invalidateAll();
    // Comes after the update on purpose: forgotten earlier, the old name could be read and kept
    // again before the new one was stored.
    names_.forget(player);
    return {voxproto::PlayerAnswer{rows->integer(0, 0), rows->text(0, 1)}, {}};
}

// Ranks start at 1, so the count of better records gets one added. The record itself is not
// counted, as both comparisons in kRankOf are strict. An empty result means the query failed and
// `e` says why.
std::optional<std::int64_t> PgServices::rankFromDb(Connection& c, const std::string& board,
                                                   const std::string& period, std::int64_t score,
                                                   std::int64_t seq, DbError& e) {
    auto rows = c.run(sql::kRankOf, {board, period, num(score), num(seq)}, e);
    if (!rows) return std::nullopt;
    return rows->integer(0, 0) + 1;
}

// Blocks the calling thread until a committer has answered. The entry lives on this thread's stack
// and the queue holds only a pointer to it, so returning before `finished` would leave the
// committer with a dangling pointer.
Result<voxproto::RecordAnswer> PgServices::submit(std::int64_t player, const BoardConfig& board,
                                                  const std::string& period, std::int64_t score,
                                                  const std::string& submissionId) {
    PendingWrite w{player, board, period, score, submissionId};
    std::unique_lock lock(writeM_);
    // Tested under the same lock that guards the queue: once stopping has begun nothing new
    // enters, so the committers can empty the queue and leave without stranding a waiter.
    if (stopWrites_)
        return Result<voxproto::RecordAnswer>::fail(503, voxproto::errc::kUnavailable,
                                                    "the server is stopping, try again");
    writes_.push_back(&w);
    writeWaiting_.notify_one();
    w.done.wait(lock, [&] { return w.finished; });
    return std::move(*w.answer);
}

// The queue's lock is held except while commit() runs. Submissions that arrive during a commit
// gather in the queue and form the next group, so groups grow with the load and no timer is
// needed.
void PgServices::commitLoop() {
    std::vector<PendingWrite*> batch;
    std::unique_lock lock(writeM_);
    while (true) {
        writeWaiting_.wait(lock, [&] { return stopWrites_ || !writes_.empty(); });
        // The wait ends with an empty queue only when stopping; with entries left, they are
        // committed first.
        if (writes_.empty()) return;  // stopping, and nobody waits
        // Everything that waits, up to a batch: the more wait, the more one commit carries.
        batch.clear();
        // Taken from the front, so a batch keeps arrival order, which decides ties within it. With
        // 300 waiting, one round takes 256 and leaves 44 for another.
        while (!writes_.empty() && batch.size() < kMaxBatch) {
            batch.push_back(writes_.front());
            writes_.pop_front();
        }
        // Released so that submitters can queue and other committers can work during the
        // database's round trip.
        lock.unlock();
        commit(batch);
        lock.lock();
        // Under the lock: no waiter can return (and take its entry with it) before this ends.
        for (PendingWrite* w : batch) {
            w->finished = true;
            w->done.notify_one();
        }
    }
}

// Writes submissions that must all be of `kind`, then copies row i of the result into group[i]. It
// fills the outcome fields but not `answer`, which is left to commit().
bool PgServices::writeGroup(Connection& c, BoardKind kind, const std::vector<PendingWrite*>& group,
                            DbError& e) {
    // Arrays as PostgreSQL's text form; every element quoted, so no value can end one early.
    auto array = [&](auto field) {
        // The text a"b becomes "a\"b" inside the braces. The quotes also keep an empty string and
        // the word NULL as plain text, which an unquoted element would not be.
        std::string out = "{";
        for (size_t i = 0; i < group.size(); ++i) {
            if (i) out += ',';
            out += '"';
            for (char ch : field(*group[i])) {
                if (ch == '"' || ch == '\\') out += '\\';
                out += ch;
            }
            out += '"';
        }
        return out + "}";
    };
    std::vector<std::optional<std::string>> params = {
        array([](const PendingWrite& w) { return num(w.player); }),
        array([](const PendingWrite& w) { return w.submissionId; }),
        array([](const PendingWrite& w) { return w.board.id; }),
        array([](const PendingWrite& w) { return w.period; }),
        array([](const PendingWrite& w) { return num(w.score); })};
    const Statement& statement = kind == BoardKind::Best ? sql::kWriteBest : sql::kWriteTotal;
    std::optional<Rows> rows;
    // Two copies' groups can still deadlock or conflict on a unique key now and then: the
    // database then cancels one statement whole, which may simply run again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The three states are PostgreSQL's deadlock, serialization failure and unique violation.
        // Any other error ends the loop at once, and a third failure leaves `e` for the caller.
        // Sequence numbers drawn by a cancelled try are not given back, so seq can have gaps; only
        // its order matters.
        rows = c.run(statement, params, e);
        if (rows || (e.state != "40P01" && e.state != "40001" && e.state != "23505")) break;
    }
    if (!rows) return false;
    // Rows are matched to submissions by position alone, so a different count would hand players
    // each other's results.
    if (rows->size() != static_cast<int>(group.size())) {
        e = {false, "", "a group of writes gave " + num(rows->size()) + " rows for " +
                            num(static_cast<std::int64_t>(group.size()))};
        return false;
    }
    for (int i = 0; i < rows->size(); ++i) {
        PendingWrite& w = *group[i];
        w.banned = rows->text(i, 0) == "t";
        w.changed = rows->text(i, 1) == "t";
        // The score is null when neither this statement nor an earlier one left a record for the
        // player on that board and period.
        w.haveRecord = !rows->null(i, 2);
        if (w.haveRecord) w.best = rows->integer(i, 2), w.seq = rows->integer(i, 3);
    }
    return true;
}

// Gives each entry of the batch an `answer` in three steps: the database write, one call to the
// index, then the ranks. One connection serves the writes and any rank the index cannot give.
void PgServices::commit(std::vector<PendingWrite*>& batch) {
    DbError e;
    Lease c = db_.acquire(e);
    if (!c) {
        for (PendingWrite* w : batch) w->answer = dbFailure<voxproto::RecordAnswer>(e);
        return;
    }
    // The two kinds need different SQL, so a mixed batch makes two statements and two commits, and
    // one can fail while the other stands.
    for (BoardKind kind : {BoardKind::Best, BoardKind::Total}) {
        std::vector<PendingWrite*> group;
        for (PendingWrite* w : batch)
            if (w->board.kind == kind) group.push_back(w);
        if (group.empty() || writeGroup(*c, kind, group, e)) continue;
        // Splitting the group helps only if one submission spoils it for the rest. It does not
        // help when the storage is away, nor when the group is already a single entry.
        if (e.unavailable || group.size() == 1) {
            for (PendingWrite* w : group) w->answer = dbFailure<voxproto::RecordAnswer>(e);
            continue;
        }
        // A fault of ours in one submission must not fail the others: each on its own.
        for (PendingWrite* w : group) {
            // A fresh error for each, so one submission's failure is not reported for another.
            DbError alone;
            if (!writeGroup(*c, kind, {w}, alone))
                w->answer = dbFailure<voxproto::RecordAnswer>(alone);
        }
    }
    // Acknowledged: the records are committed. Now the index (in one round trip), which may be
    // away: then the ranks come from the database.
    std::vector<RankIndex::Put> puts;
    // Runs parallel to `puts`: states[i] and ranks[i] belong to ranked[i].
    std::vector<PendingWrite*> ranked;
    for (PendingWrite* w : batch) {
        if (w->answer) continue;
        if (w->banned) {
            w->answer = Result<voxproto::RecordAnswer>::fail(403, "banned",
                                                              "this player may not submit records");
        } else if (!w->haveRecord) {
            // Reached, for example, when a submission id was already used and the player has no
            // record on this board and period. It is answered with score 0 and rank 0 instead of
            // an error.
            w->answer = Result<voxproto::RecordAnswer>{voxproto::RecordAnswer{0, 0}, {}};
        } else {
            // Sends the record as the database now holds it, not the submitted score. A submission
            // of 300 against a best of 500 puts 500 again.
            puts.push_back({w->board.id, w->period, {w->player, w->best, w->seq}});
            ranked.push_back(w);
        }
    }
    std::vector<IndexState> states;
    std::vector<std::int64_t> ranks;
    index_.putEach(puts, states, ranks);
    for (size_t i = 0; i < ranked.size(); ++i) {
        PendingWrite& w = *ranked[i];
        // The index counts ranks from 0, the answers from 1.
        std::int64_t rank = ranks[i] + 1;
        if (states[i] != IndexState::Ready) {
            requestRebuild(w.board.id, w.period);
            DbError rankError;
            auto fromDb = rankFromDb(*c, w.board.id, w.period, w.best, w.seq, rankError);
            if (!fromDb) {
                // The record itself is committed by now; only its rank is unknown. Sending the
                // same submission id again does not count it twice.
                w.answer = dbFailure<voxproto::RecordAnswer>(rankError);
                continue;
            }
            rank = *fromDb;
        }
        // A record that moved into the cached top: this copy's next read of the top shows it.
        if (w.changed && rank <= topCache_.rows()) topCache_.invalidate(w.board.id, w.period);
        w.answer = Result<voxproto::RecordAnswer>{voxproto::RecordAnswer{w.best, rank}, {}};
    }
}

// Leaves `rows` numbered on from the cursor, or from 1 without one. Nothing is cached here; that
// is top()'s part.
Result<TopRows> PgServices::topFromDb(const BoardConfig& board, const std::string& period, int n,
                                      const std::optional<Cursor>& after) {
    DbError e;
    Lease c = db_.acquire(e);
    if (!c) return dbFailure<TopRows>(e);
    auto rows =
        after ? c->run(sql::kTopAfter,
                       {board.id, period, num(n), num(after->score), num(after->seq)}, e)
              : c->run(sql::kTop, {board.id, period, num(n)}, e);
    if (!rows) return dbFailure<TopRows>(e);
    TopRows out;
    // With a cursor at rank 20 the first row gets 21, without counting the board again.
    std::int64_t rank = after ? after->rank : 0;
    for (int i = 0; i < rows->size(); ++i)
        out.rows.push_back({{++rank, rows->integer(i, 0), rows->text(i, 1), rows->integer(i, 2)},
                            rows->integer(i, 3)});
    return {std::move(out), {}};
}

Result<voxproto::LeaderboardPage> PgServices::top(const BoardConfig& board,
                                                  const std::string& period, int limit,
                                                  const std::optional<Cursor>& after,
                                                  std::optional<Cursor>& nextCursor) {
    // One more row than asked: whether a next page exists. The first page of every length comes
    // from the cached top; later pages from the database.
    std::shared_ptr<const TopRows> rows;
    // Strictly less, because the extra row must be in the cache too. With 100 cached rows, a limit
    // of 99 is served from them, while 100 goes to the database and asks for 101. The loader
    // fetches the full cached length whatever the limit, so one entry serves the shorter pages as
    // well.
    if (!after && limit < topCache_.rows()) {
        auto cached = topCache_.get(board.id, period, [&] {
            return topFromDb(board, period, topCache_.rows(), std::nullopt);
        });
        if (!cached) return Result<voxproto::LeaderboardPage>::fail(
            cached.failure.status, cached.failure.code, cached.failure.message);
        rows = *cached.value;
    } else {
        auto fresh = topFromDb(board, period, limit + 1, after);
        if (!fresh) return Result<voxproto::LeaderboardPage>::fail(
            fresh.failure.status, fresh.failure.code, fresh.failure.message);
        rows = std::make_shared<const TopRows>(std::move(*fresh.value));
    }
    voxproto::LeaderboardPage page{board.id, period, {}, std::nullopt};
    int count = std::min(static_cast<int>(rows->rows.size()), limit);
    page.entries.reserve(count);
    for (int i = 0; i < count; ++i) page.entries.push_back(rows->rows[i].entry);
    // Clears whatever the caller passed in, so the last page reports no next one.
    nextCursor.reset();
    if (static_cast<int>(rows->rows.size()) > limit) {
        // The cursor is the last row shown, not the extra one. For a limit of 20 with 21 rows
        // found, it carries rank 20 and the next page begins with the row held back.
        const TopRow& last = rows->rows[count - 1];
        nextCursor = Cursor{last.entry.score, last.seq, last.entry.rank};
    }
    return {page, {}};
}

// Fills in the names the cache has, then fetches the rest in one query. `c` may come in empty: a
// connection is taken only on a miss and stays with the caller. An entry whose player is not found
// keeps its empty name.
bool PgServices::names(Lease& c, std::vector<LeaderboardEntry>& entries, DbError& e) {
    NameCache::Miss miss = names_.fill(entries);
    if (miss.ids.empty()) return true;
    if (!c) {
        c = db_.acquire(e);
        if (!c) return false;
    }
    // Needs no quoting, as the elements are integers.
    std::string ids = "{";
    for (size_t i = 0; i < miss.ids.size(); ++i) ids += (i ? "," : "") + num(miss.ids[i]);
    ids += "}";
    auto rows = c->run(sql::kNames, {ids}, e);
    if (!rows) return false;
    std::vector<std::pair<std::int64_t, std::string>> found;
    found.reserve(rows->size());
    for (int i = 0; i < rows->size(); ++i) found.emplace_back(rows->integer(i, 0), rows->text(i, 1));
    // Sorted by id for the binary search below.
    std::sort(found.begin(), found.end());
    for (LeaderboardEntry& entry : entries) {
        if (!entry.name.empty()) continue;
        auto it = std::lower_bound(found.begin(), found.end(), entry.playerId,
                                   [](const auto& f, std::int64_t id) { return f.first < id; });
        if (it != found.end() && it->first == entry.playerId) entry.name = it->second;
    }
    names_.keep(miss, found);
    return true;
}

// Tries the index first and falls back to PostgreSQL when the index is not ready. Both ways give
// the player with up to k neighbours on each side, best first. A player without a record gets an
// empty list and no `me`, which is a success and not an error.
Result<voxproto::AroundMe> PgServices::around(std::int64_t player, const BoardConfig& board,
                                              const std::string& period, int k) {
    DbError e;
    voxproto::AroundMe out{board.id, period, std::nullopt, {}};
    std::int64_t rank = -1, first = 0;
    std::vector<IndexedEntry> indexed;
    IndexState st = index_.around(board.id, period, player, k, rank, first, indexed);
    Lease c;  // taken only when the names or the ranks must come from the database
    if (st == IndexState::Ready) {
        if (rank < 0) return {out, {}};
        // `first` is the zero-based rank of the first entry: with first = 4 the entries are ranked
        // 5, 6, 7 and so on.
        for (size_t i = 0; i < indexed.size(); ++i)
            out.entries.push_back({first + 1 + static_cast<std::int64_t>(i), indexed[i].playerId,
                                   "", indexed[i].score});
        if (!names(c, out.entries, e)) return dbFailure<voxproto::AroundMe>(e);
        for (const LeaderboardEntry& entry : out.entries)
            if (entry.playerId == player) out.me = entry;
        return {out, {}};
    }
    requestRebuild(board.id, period);
    // From the database: slower, never wrong.
    c = db_.acquire(e);
    if (!c) return dbFailure<voxproto::AroundMe>(e);
    auto mine = c->run(sql::kRecordOf, {board.id, period, num(player)}, e);
    if (!mine) return dbFailure<voxproto::AroundMe>(e);
    if (mine->size() == 0) return {out, {}};
    std::int64_t score = mine->integer(0, 0), seq = mine->integer(0, 1);
    auto myRank = rankFromDb(*c, board.id, period, score, seq, e);
    auto above = c->run(sql::kAbove, {board.id, period, num(score), num(seq), num(k)}, e);
    auto below = above ? c->run(sql::kBelow, {board.id, period, num(score), num(seq), num(k)}, e)
                       : std::nullopt;
    if (!myRank || !above || !below) return dbFailure<voxproto::AroundMe>(e);
    // Starts at the rank of the best neighbour shown. For rank 8 with three rows above, r starts
    // at 5, the loop gives 5, 6 and 7, the player gets 8, and the rows below go on from 9.
    std::int64_t r = *myRank - above->size();
    for (int i = above->size() - 1; i >= 0; --i)
        out.entries.push_back({r++, above->integer(i, 0), above->text(i, 1), above->integer(i, 2)});
    // kRecordOf returns no name, so the player's own goes through names(), which reuses the
    // connection already held.
    std::vector<LeaderboardEntry> me{{r++, player, "", score}};
    if (!names(c, me, e)) return dbFailure<voxproto::AroundMe>(e);
    out.me = me[0];
    out.entries.push_back(me[0]);
    for (int i = 0; i < below->size(); ++i)
        out.entries.push_back({r++, below->integer(i, 0), below->text(i, 1), below->integer(i, 2)});
    return {out, {}};
}

// Answers with the stored progress, which may be higher than the one reported. std::to_string
// sends six decimals, so 33.3333333 is stored as 33.333333.
Result<voxproto::Achievement> PgServices::progress(std::int64_t player, const std::string& id,
                                                   double progress) {
    DbError e;
    Lease c = db_.acquire(e);
    if (!c) return dbFailure<voxproto::Achievement>(e);
    auto rows = c->run(sql::kProgress, {num(player), id, std::to_string(progress)}, e);
    if (!rows || rows->size() != 1) return dbFailure<voxproto::Achievement>(e);
    return {voxproto::Achievement{id, rows->number(0, 0), rows->text(0, 1) == "t"}, {}};
}

// The configuration decides what is listed and in which order. An achievement without a row shows
// 0 and locked, and a stored one that is no longer configured is left out.
Result<voxproto::AchievementList> PgServices::achievements(std::int64_t player) {
    DbError e;
    Lease c = db_.acquire(e);
    if (!c) return dbFailure<voxproto::AchievementList>(e);
    auto rows = c->run(sql::kAchievements, {num(player)}, e);
    if (!rows) return dbFailure<voxproto::AchievementList>(e);
    voxproto::AchievementList list;
    for (const AchievementConfig& a : config_.achievements) {
        voxproto::Achievement item{a.id, 0, false};
        for (int i = 0; i < rows->size(); ++i)
            if (rows->text(i, 0) == a.id)
                item.progress = rows->number(i, 1), item.unlocked = rows->text(i, 2) == "t";
        list.achievements.push_back(item);
    }
    return {list, {}};
}

// `etag` is set only on success. It is made of the first 32 hex digits of the hash, 128 bits,
// within the quotes that HTTP requires.
Result<voxproto::RemoteConfig> PgServices::config(std::string& etag) {
    DbError e;
    Lease c = db_.acquire(e);
    if (!c) return dbFailure<voxproto::RemoteConfig>(e);
    auto rows = c->run(sql::kConfig, {}, e);
    if (!rows) return dbFailure<voxproto::RemoteConfig>(e);
    voxproto::RemoteConfig cfg;
    for (int i = 0; i < rows->size(); ++i) cfg.values[rows->text(i, 0)] = rows->text(i, 1);
    // The ETag names the values themselves, so every copy of the server gives the same one.
    etag = "\"" + toHex(sha256(voxproto::dump(cfg))).substr(0, 32) + "\"";
    return {cfg, {}};
}

// The 500 ms limit how long it waits for a connection, so a pool with none to lend in that time
// counts as unhealthy too.
bool PgServices::healthy() {
    DbError e;
    Lease c = db_.acquire(e, std::chrono::milliseconds(500));
    return c && c->run(sql::kPing, {}, e);
}

// A result above 0 means the player is over the limit, and only those are counted in the metrics.
int PgServices::rateLimit(std::int64_t player) {
    int wait = rateLimit_.hit(player, std::time(nullptr));
    if (wait > 0) ++metrics_.rateLimited;
    return wait;
}

// Only notes the work and wakes the thread, so requests can call it freely. A board period already
// waiting keeps its time. One last tried 0.3 seconds ago becomes due in 0.7 seconds, and one never
// tried is due at once.
void PgServices::requestRebuild(const std::string& board, const std::string& period) {
    std::lock_guard lock(m_);
    auto key = std::make_pair(board, period);
    if (pending_.count(key)) return;
    auto due = std::chrono::steady_clock::now();
    if (auto it = lastTry_.find(key); it != lastTry_.end())
        due = std::max(due, it->second + std::chrono::seconds(1));
    pending_[key] = due;
    cv_.notify_one();
}

// Sleeps until the earliest due time, but a new request or the stop flag wakes it sooner and the
// choice is made afresh. The mutex is held except during the index and database work.
void PgServices::rebuildLoop() {
    std::unique_lock lock(m_);
    while (!stop_) {
        if (pending_.empty()) {
            cv_.wait(lock);
            continue;
        }
        auto next = pending_.begin();
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->second < next->second) next = it;
        if (next->second > std::chrono::steady_clock::now()) {
            cv_.wait_until(lock, next->second);
            continue;
        }
        auto key = next->first;
        // Removed before the work starts, so a request that arrives during the rebuild is noted
        // anew and not swallowed.
        pending_.erase(next);
        auto now = std::chrono::steady_clock::now();
        lastTry_[key] = now;
        // rebuild() locks this mutex itself, and requestRebuild() must not block request threads
        // for a whole rebuild.
        lock.unlock();
        // Redis away, or another copy rebuilding: look again in a second, until the mark is there.
        std::optional<bool> ready = index_.isReady(key.first, key.second);
        // No value means the index could not tell. That counts as not done, but starts no rebuild
        // either.
        bool done = ready.value_or(false);
        if (ready && !*ready && rebuild(key.first, key.second)) {
            ++metrics_.indexRebuilds;
            done = true;
        }
        lock.lock();
        // Counted from the start of the try, so after one that took longer than a second the next
        // is due at once. A request made meanwhile keeps its own time.
        if (!done && !pending_.count(key)) pending_[key] = now + std::chrono::seconds(1);
    }
}

// Copies one board period from PostgreSQL into the index in batches and marks it ready only at the
// end. Returning false at any point leaves it unmarked by this call, and rebuildLoop() then
// schedules another try.
bool PgServices::rebuild(const std::string& board, const std::string& period) {
    std::string owner = num(getpid()) + ":" + num(std::time(nullptr));
    if (!index_.tryLock(board, period, owner)) return false;
    DbError e;
    auto c = db_.connect(e);
    if (!c) return false;
    std::int64_t last = 0;
    while (true) {
        auto rows = c->run(sql::kRebuildBatch, {board, period, num(last)}, e);
        if (!rows) return false;
        std::vector<IndexedRecord> batch;
        for (int i = 0; i < rows->size(); ++i)
            batch.push_back({rows->integer(i, 0), rows->integer(i, 1), rows->integer(i, 2)});
        // The batch is empty when the number of records is an exact multiple of 5000: 10000
        // records take two full batches and a third with nothing in it.
        if (!batch.empty() && !index_.putMany(board, period, batch)) return false;
        if (rows->size() < 5000) break;
        // Rows come ordered by player_id, so the last one holds the highest id so far.
        last = batch.back().playerId;
        {
            std::lock_guard lock(m_);
            // Checked between batches, so stopping the server waits for one batch at most and not
            // for a whole large board.
            if (stop_) return false;
        }
    }
    return index_.markReady(board, period, owner);
}

}  // namespace voxserver
