// The Redis side of the ranking, over hiredis.
#include "server/RankIndex.h"

#include <hiredis.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "server/Token.h"

namespace voxserver {

namespace {

// KEYS: zset, hash, ready. ARGV: player, member, score. Keeps the newest member of the player
// (the smallest inverted seq), then answers {ready, rank}.
const char* kPut = R"lua(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if (not old) or string.sub(old, 1, 16) > string.sub(ARGV[2], 1, 16) then
  if old then redis.call('ZREM', KEYS[1], old) end
  redis.call('ZADD', KEYS[1], ARGV[3], ARGV[2])
  redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
  old = ARGV[2]
end
return {redis.call('EXISTS', KEYS[3]), redis.call('ZREVRANK', KEYS[1], old)}
)lua";

// KEYS: zset, hash, ready. ARGV: player, k. Answers {0} when not ready, {1, -1} without a record,
// else {1, rank, first rank, member, score, member, score, ...}.
const char* kAround = R"lua(
if redis.call('EXISTS', KEYS[3]) == 0 then return {0} end
local m = redis.call('HGET', KEYS[2], ARGV[1])
if not m then return {1, -1} end
local r = redis.call('ZREVRANK', KEYS[1], m)
if not r then return {1, -1} end
local k = tonumber(ARGV[2])
local lo = r - k
if lo < 0 then lo = 0 end
local out = {1, r, lo}
local items = redis.call('ZREVRANGE', KEYS[1], lo, r + k, 'WITHSCORES')
for i = 1, #items do out[#out + 1] = items[i] end
return out
)lua";

// KEYS: zset, hash. ARGV: player. Takes the player's member out of the ranking.
const char* kRemove = R"lua(
local m = redis.call('HGET', KEYS[2], ARGV[1])
if m then
  redis.call('ZREM', KEYS[1], m)
  redis.call('HDEL', KEYS[2], ARGV[1])
end
return 1
)lua";

// KEYS: ready, lock. ARGV: owner. Sets the mark only if this rebuild still holds the lock.
const char* kReady = R"lua(
if redis.call('GET', KEYS[2]) == ARGV[1] then
  redis.call('SET', KEYS[1], '1')
  redis.call('DEL', KEYS[2])
  return 1
end
return 0
)lua";

// SHA_DIGEST_LENGTH is 20 bytes, so the digest comes out as 40 hex characters. The text must hold
// no zero byte, since strlen decides where it ends.
std::string sha1Hex(const char* text) {
    unsigned char md[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text), std::strlen(text), md);
    return toHex(std::string_view(reinterpret_cast<char*>(md), sizeof md));
}

// The digest of each of our scripts, computed once.
const std::string& scriptSha(const char* script) {
    static const std::string put = sha1Hex(kPut), around = sha1Hex(kAround),
                             remove = sha1Hex(kRemove), ready = sha1Hex(kReady);
    if (script == kPut) return put;
    if (script == kAround) return around;
    if (script == kRemove) return remove;
    return ready;
}

using Reply = std::unique_ptr<redisReply, void (*)(void*)>;
// Takes ownership of a raw hiredis reply. A null reply, which is what hiredis gives on a
// connection failure, makes an empty Reply whose deleter is not run, so callers can test it like a
// pointer.
Reply wrap(void* r) {
    return Reply(static_cast<redisReply*>(r), freeReplyObject);
}

// Scores come back from the scripts as strings and ranks as integers, so both are accepted. Other
// types, above all the nil of a ZREVRANK that found nothing, give -1, which callers read as "no
// rank".
std::int64_t replyInt(const redisReply* r) {
    if (!r) return 0;
    if (r->type == REDIS_REPLY_INTEGER) return r->integer;
    if (r->type == REDIS_REPLY_STRING) return std::strtoll(r->str, nullptr, 10);
    return -1;  // nil
}

// Reads the player back out of a member built by indexMember: "7ffffffffffffffa:42" gives 42. The
// part before the colon is skipped unchecked; a missing colon or a player id that is not positive
// makes it fail.
bool parseMember(const char* m, std::int64_t& player) {
    const char* colon = std::strchr(m, ':');
    if (!colon) return false;
    player = std::strtoll(colon + 1, nullptr, 10);
    return player > 0;
}

}  // namespace

std::string indexMember(std::int64_t playerId, std::int64_t seq) {
    char buf[48];
    // A larger seq gives a smaller hex number: seq 5 becomes 7ffffffffffffffa, seq 6 becomes
    // 7ffffffffffffff9. The fixed 16 digits make text order match number order, which kPut needs
    // when it compares the first 16 characters, and in the descending ranking the earlier seq
    // comes first among equal scores. seq must not be negative, or the subtraction overflows.
    std::snprintf(buf, sizeof buf, "%016llx:%lld", static_cast<unsigned long long>(INT64_MAX - seq),
                  static_cast<long long>(playerId));
    return buf;
}

// One connection to Redis, which owns its hiredis context and closes it on destruction. A context
// must not be shared between threads at once, so take hands a Conn to one caller as a unique_ptr
// until it goes back through give.
struct RankIndex::Conn {
    redisContext* c = nullptr;
    ~Conn() {
        if (c) redisFree(c);
    }
    // Runs a script by its digest, loading it on the first NOSCRIPT.
    Reply eval(const char* script, const std::vector<std::string>& keys,
               const std::vector<std::string>& args) {
        const std::string& sha = scriptSha(script);
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        std::string nkeys = std::to_string(keys.size());
        // Only pointers are stored, so each pushed string must outlive the calls below. That is
        // why the command name and the key count are named locals and not temporaries.
        auto push = [&](const std::string& s) {
            argv.push_back(s.data());
            lens.push_back(s.size());
        };
        std::string cmd = "EVALSHA";
        push(cmd);
        push(sha);
        // EVALSHA needs the key count before the keys; whatever follows that many keys reaches the
        // script as ARGV.
        push(nkeys);
        for (const auto& k : keys) push(k);
        for (const auto& a : args) push(a);
        Reply r =
            wrap(redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()));
        // EVAL takes the same arguments as EVALSHA with the script text in place of the digest, so
        // just the first two slots change. Running EVAL also puts the script in Redis's cache, so
        // later calls by digest find it. Other errors are returned to the caller as they are.
        if (r && r->type == REDIS_REPLY_ERROR && std::strncmp(r->str, "NOSCRIPT", 8) == 0) {
            std::string text = script, eval = "EVAL";
            argv[0] = eval.data(), lens[0] = eval.size();
            argv[1] = text.data(), lens[1] = text.size();
            r = wrap(redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()));
        }
        return r;
    }
};

RankIndex::RankIndex(std::string host, int port, std::string prefix, int poolSize)
    : host_(std::move(host)), port_(port), prefix_(std::move(prefix)), poolSize_(poolSize) {}

RankIndex::~RankIndex() = default;

std::string RankIndex::key(const std::string& board, const std::string& period,
                           const char* what) const {
    // With prefix "p:", board "speed" and period "all", the sorted set's key is "p:{speed:all}:z".
    // The names in use for the last part are z, h, ready and lock.
    return prefix_ + "{" + board + ":" + period + "}:" + what;
}

// Gives an idle connection if there is one, else opens a new one; null means Redis could not be
// reached or failed to connect a moment ago. The caller owns the result and passes it to give when
// done. m_ must not be held by the caller, as it is locked here.
std::unique_ptr<RankIndex::Conn> RankIndex::take() {
    {
        std::lock_guard lock(m_);
        if (!idle_.empty()) {
            // Idle connections are handed out even during the pause after a failed connect; the
            // pause holds back only new connects.
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
        // While Redis is known to be away, do not make every request wait for a connect.
        if (std::chrono::steady_clock::now() < downUntil_) return nullptr;
    }
    // 200 ms to connect. This happens outside the lock, so a slow connect does not block threads
    // that want an idle connection or are giving one back.
    timeval connectTimeout{0, 200000};
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, connectTimeout);
    // hiredis returns null when it cannot allocate a context, and otherwise a context with err
    // set, which still has to be freed.
    if (!c || c->err) {
        if (c) redisFree(c);
        std::lock_guard lock(m_);
        // For the next 250 ms, calls that find no idle connection fail at once instead of each
        // spending up to 200 ms on a connect.
        downUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        ++errors_;
        return nullptr;
    }
    // Bounds each later read and write to one second. A timeout sets err on the context, so give
    // then drops the connection.
    timeval commandTimeout{1, 0};
    redisSetTimeout(c, commandTimeout);
    auto conn = std::make_unique<Conn>();
    conn->c = c;
    // Runs before the caller can use the new connection, so the stale ready marks are deleted
    // ahead of its own commands. It takes m_ itself, so it has to stay outside the locked blocks
    // above.
    forgetLost(*conn);
    return conn;
}

// Ends a use of a connection. `ok` must be false whenever replies may still be unread or were not
// as expected: a connection put back with leftover replies would hand them to the next caller as
// answers to its own commands.
void RankIndex::give(std::unique_ptr<Conn> c, bool ok) {
    std::lock_guard lock(m_);
    if (!ok || !c || c->c->err) {
        ++errors_;
        return;  // dropped; the next take makes a new one
    }
    // poolSize_ limits the connections kept idle, not those open at once: take opens one more
    // whenever none is idle, and the surplus is closed here as the unique_ptr goes out of scope.
    if (static_cast<int>(idle_.size()) < poolSize_) idle_.push_back(std::move(c));
}

// Notes that the index of this board period may lack a change. Being a set, lost_ holds a board
// period once however many writes to it fail.
void RankIndex::lost(const std::string& board, const std::string& period) {
    std::lock_guard lock(m_);
    lost_.insert({board, period});
}

void RankIndex::forgetLost(Conn& c) {
    std::set<std::pair<std::string, std::string>> lost;
    {
        std::lock_guard lock(m_);
        // Swapping empties the shared set, so the deletes below run without the lock while other
        // threads go on adding to lost_.
        lost.swap(lost_);
    }
    for (const auto& [board, period] : lost) {
        // The lock goes too: a rebuild running now may have read past the lost record.
        Reply r = wrap(redisCommand(c.c, "DEL %s %s", key(board, period, "ready").c_str(),
                                    key(board, period, "lock").c_str()));
        if (!r || r->type == REDIS_REPLY_ERROR) {
            std::lock_guard lock(m_);
            // Still not deleted, so it goes back for the next new connection to try.
            lost_.insert({board, period});
        }
    }
}

// Sends one record through kPut. `rank` is left untouched when Redis is down or the ready mark is
// missing, so it has a meaning only with Ready. If the player already has a newer member, the
// script keeps that one and the rank is that member's.
IndexState RankIndex::put(const std::string& board, const std::string& period,
                          const IndexedRecord& rec, std::int64_t& rank) {
    auto c = take();
    if (!c) {
        lost(board, period);
        return IndexState::Down;
    }
    Reply r = c->eval(
        kPut, {key(board, period, "z"), key(board, period, "h"), key(board, period, "ready")},
        {std::to_string(rec.playerId), indexMember(rec.playerId, rec.seq),
         std::to_string(rec.score)});
    // kPut answers with exactly two elements. An error reply, a timeout or another shape is
    // treated as a lost write, even though Redis may have applied it: the cost is a rebuild, while
    // the other way round a gap could be served as a ranking.
    bool ok = r && r->type == REDIS_REPLY_ARRAY && r->elements == 2;
    give(std::move(c), ok);
    if (!ok) {
        lost(board, period);
        return IndexState::Down;
    }
    if (replyInt(r->element[0]) != 1) return IndexState::NotReady;
    rank = replyInt(r->element[1]);
    // A nil rank arrives as -1 from replyInt: the hash names a member that the sorted set does not
    // hold, so the index is not usable for this player.
    return rank < 0 ? IndexState::NotReady : IndexState::Ready;
}

void RankIndex::putEach(const std::vector<Put>& puts, std::vector<IndexState>& states,
                        std::vector<std::int64_t>& ranks) {
    // Down doubles as "no usable answer yet". The steps after the replies go by it to find the
    // puts to record as lost or to send again.
    states.assign(puts.size(), IndexState::Down);
    ranks.assign(puts.size(), -1);
    if (puts.empty()) return;
    auto c = take();
    bool ok = c != nullptr;
    const std::string& sha = scriptSha(kPut);
    for (const Put& p : puts) {
        if (!ok) break;
        std::string z = key(p.board, p.period, "z"), h = key(p.board, p.period, "h"),
                    ready = key(p.board, p.period, "ready");
        std::string player = std::to_string(p.record.playerId),
                    member = indexMember(p.record.playerId, p.record.seq),
                    score = std::to_string(p.record.score);
        const char* argv[] = {"EVALSHA",      sha.c_str(),    "3",
                              z.c_str(),      h.c_str(),      ready.c_str(),
                              player.c_str(), member.c_str(), score.c_str()};
        // hiredis copies the formatted command into its output buffer, so the strings of this
        // iteration may go away before anything is sent. The null lengths make it use strlen on
        // each argument.
        ok = redisAppendCommandArgv(c->c, 9, argv, nullptr) == REDIS_OK;
    }
    // Redis forgot the script (restarted): each put then answers NOSCRIPT and is sent again
    // with its text, one by one (rare: once per restart).
    bool reload = false;
    // Redis answers a pipeline in the order of the commands, so reply i belongs to puts[i]. Each
    // reply must be read, also after a NOSCRIPT, or the later ones would be matched to the wrong
    // put.
    for (size_t i = 0; ok && i < puts.size(); ++i) {
        void* reply = nullptr;
        ok = redisGetReply(c->c, &reply) == REDIS_OK;
        Reply r = wrap(reply);
        if (ok && r && r->type == REDIS_REPLY_ERROR && std::strncmp(r->str, "NOSCRIPT", 8) == 0) {
            reload = true;
            continue;
        }
        // Stops with replies unread, which is fine only because ok is now false and give drops the
        // connection.
        if (!ok || !r || r->type != REDIS_REPLY_ARRAY || r->elements != 2) {
            ok = false;
            break;
        }
        ranks[i] = replyInt(r->element[1]);
        states[i] = replyInt(r->element[0]) == 1 && ranks[i] >= 0 ? IndexState::Ready
                                                                   : IndexState::NotReady;
    }
    give(std::move(c), ok);
    if (!ok) {
        // Puts answered before the failure keep their state and are not marked; those without an
        // answer, the NOSCRIPT ones included, are.
        for (size_t i = 0; i < puts.size(); ++i)
            if (states[i] == IndexState::Down) lost(puts[i].board, puts[i].period);
        return;
    }
    // Comes after give, since put takes a connection of its own. The first put to meet NOSCRIPT
    // loads the text through eval, so the ones after it normally succeed by digest. put also
    // records its own failures as lost.
    if (reload)
        for (size_t i = 0; i < puts.size(); ++i)
            if (states[i] == IndexState::Down)
                states[i] = put(puts[i].board, puts[i].period, puts[i].record, ranks[i]);
}

// Removing a player who has no member counts as success, because kRemove answers 1 either way.
bool RankIndex::remove(const std::string& board, const std::string& period, std::int64_t player) {
    auto c = take();
    if (!c) {
        lost(board, period);
        return false;
    }
    Reply r = c->eval(kRemove, {key(board, period, "z"), key(board, period, "h")},
                      {std::to_string(player)});
    bool ok = r && r->type == REDIS_REPLY_INTEGER;
    give(std::move(c), ok);
    if (!ok) lost(board, period);
    return ok;
}

// One waiting rank read. It lives on the stack of the thread in around, and arounds_ and the
// batches hold plain pointers to it, so that thread must not leave before `done` is set. `done` is
// guarded by aroundM_; `reply` is written by the sending thread without the lock and read by the
// owner after it has seen `done`.
struct RankIndex::AroundAsk {
    std::string z, h, ready, player, k;
    Reply reply{nullptr, freeReplyObject};
    bool done = false;
    std::condition_variable woken;  // its answer came, or a round trip is free for it to send
};

namespace {
// Round trips of rank reads under way at once, and the most reads one of them carries.
constexpr int kAroundSenders = 2;
constexpr std::size_t kAroundBatch = 128;
}  // namespace

// Fills in the reply of each read in the batch, or leaves all of them empty on failure. It runs
// without aroundM_ held, so that new reads can queue up during the round trip.
void RankIndex::sendArounds(const std::vector<AroundAsk*>& batch) {
    auto c = take();
    bool ok = c != nullptr;
    const std::string& sha = scriptSha(kAround);
    for (AroundAsk* a : batch) {
        if (!ok) break;
        const char* argv[] = {"EVALSHA",       sha.c_str(),     "3",         a->z.c_str(),
                              a->h.c_str(),    a->ready.c_str(), a->player.c_str(),
                              a->k.c_str()};
        ok = redisAppendCommandArgv(c->c, 8, argv, nullptr) == REDIS_OK;
    }
    for (size_t i = 0; ok && i < batch.size(); ++i) {
        void* reply = nullptr;
        ok = redisGetReply(c->c, &reply) == REDIS_OK;
        // Stored whatever its type; around judges the content for each caller.
        batch[i]->reply = wrap(reply);
    }
    // Redis forgot the script (restarted): those are sent again with its text, one by one.
    for (size_t i = 0; ok && i < batch.size(); ++i) {
        // This is a second pass because eval sends and reads on the same connection: run while
        // pipelined replies were still unread, it would take another read's answer for its own.
        Reply& r = batch[i]->reply;
        if (r && r->type == REDIS_REPLY_ERROR && std::strncmp(r->str, "NOSCRIPT", 8) == 0)
            r = c->eval(kAround, {batch[i]->z, batch[i]->h, batch[i]->ready},
                        {batch[i]->player, batch[i]->k});
        ok = r != nullptr;
    }
    // One failure empties the whole batch, so every caller in it reports Down instead of a
    // leftover reply such as NOSCRIPT.
    if (!ok)
        for (AroundAsk* a : batch) a->reply.reset();
    if (c) give(std::move(c), ok);
}

IndexState RankIndex::around(const std::string& board, const std::string& period,
                             std::int64_t player, int k, std::int64_t& rank,
                             std::int64_t& firstRank, std::vector<IndexedEntry>& entries) {
    AroundAsk me{key(board, period, "z"), key(board, period, "h"), key(board, period, "ready"),
                 std::to_string(player), std::to_string(k)};
    {
        // Whoever finds a round trip free sends every read waiting (its own among them); the
        // others wait for theirs, and the first still waiting is woken when a round trip ends.
        std::unique_lock lock(aroundM_);
        arounds_.push_back(&me);
        while (!me.done) {
            // An empty queue while this read is not done means another thread has taken it and is
            // still waiting for Redis. The loop checks everything again after each wake, so a
            // spurious one does no harm.
            if (aroundSenders_ >= kAroundSenders || arounds_.empty()) {
                me.woken.wait(lock);
                continue;
            }
            ++aroundSenders_;
            std::vector<AroundAsk*> batch;
            // At most 128 reads from the front. With 300 waiting, two senders take 128 each and 44
            // stay queued. A thread whose own read is further back sends the batch all the same
            // and goes round the loop again.
            std::size_t n = std::min(arounds_.size(), kAroundBatch);
            batch.assign(arounds_.begin(), arounds_.begin() + static_cast<std::ptrdiff_t>(n));
            arounds_.erase(arounds_.begin(), arounds_.begin() + static_cast<std::ptrdiff_t>(n));
            lock.unlock();
            sendArounds(batch);
            lock.lock();
            --aroundSenders_;
            for (AroundAsk* a : batch) {
                // `done` is set and the owner notified with the lock held. The owner cannot see
                // `done` and destroy its AroundAsk, condition variable included, until the lock is
                // released.
                a->done = true;
                if (a != &me) a->woken.notify_one();
            }
            // Reads that arrived while both round trips were busy are all asleep. Without this
            // wake nobody would send them until a new read came in.
            if (!arounds_.empty()) arounds_.front()->woken.notify_one();
        }
    }
    const redisReply* r = me.reply.get();
    // No reply, or an error reply from the script, counts as Redis being down.
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements < 1) return IndexState::Down;
    if (replyInt(r->element[0]) != 1) return IndexState::NotReady;
    entries.clear();
    rank = r->elements >= 2 ? replyInt(r->element[1]) : -1;
    // The {1, -1} answer: the board period is ready but the player has no record. `entries` is
    // empty then and `firstRank` is not set.
    if (rank < 0 || r->elements < 3) {
        rank = -1;
        return IndexState::Ready;
    }
    firstRank = replyInt(r->element[2]);
    // Members and scores alternate from element 3 on. For rank 5 and k = 2 the script answers {1,
    // 5, 3, ...} with the five entries of ranks 3 to 7, 13 elements in all. For rank 1 and k = 3
    // the first rank is cut to 0.
    for (size_t i = 3; i + 1 < r->elements; i += 2) {
        IndexedEntry e;
        // A member that cannot be parsed gives up the whole read; `entries` may be partly filled
        // by then, so callers should use it only with Ready.
        if (r->element[i]->type != REDIS_REPLY_STRING ||
            !parseMember(r->element[i]->str, e.playerId))
            return IndexState::Down;
        e.score = replyInt(r->element[i + 1]);
        entries.push_back(e);
    }
    return IndexState::Ready;
}

// Sends a rebuild's records through the same script as live writes, so a newer live record is not
// overwritten by an older one from the batch. After false, part of the batch may already be in
// Redis; sending it again is harmless, since a member with the same seq leaves the stored one in
// place.
bool RankIndex::putMany(const std::string& board, const std::string& period,
                        const std::vector<IndexedRecord>& batch) {
    auto c = take();
    if (!c) return false;
    const std::string& sha = scriptSha(kPut);
    // Load the script once, then pipeline the whole batch.
    Reply load = wrap(redisCommand(c->c, "SCRIPT LOAD %s", kPut));
    bool ok = load && load->type == REDIS_REPLY_STRING;
    std::string z = key(board, period, "z"), h = key(board, period, "h"),
                ready = key(board, period, "ready");
    for (const IndexedRecord& rec : batch) {
        if (!ok) break;
        std::string player = std::to_string(rec.playerId),
                    member = indexMember(rec.playerId, rec.seq), score = std::to_string(rec.score);
        const char* argv[] = {"EVALSHA",      sha.c_str(),    "3",
                              z.c_str(),      h.c_str(),      ready.c_str(),
                              player.c_str(), member.c_str(), score.c_str()};
        ok = redisAppendCommandArgv(c->c, 9, argv, nullptr) == REDIS_OK;
    }
    for (size_t i = 0; ok && i < batch.size(); ++i) {
        void* reply = nullptr;
        ok = redisGetReply(c->c, &reply) == REDIS_OK;
        Reply r = wrap(reply);
        // Ranks and the ready flag in the answers are ignored; only that each put ran matters
        // here.
        ok = ok && r && r->type == REDIS_REPLY_ARRAY;
    }
    give(std::move(c), ok);
    return ok;
}

bool RankIndex::tryLock(const std::string& board, const std::string& period,
                        const std::string& owner) {
    auto c = take();
    if (!c) return false;
    // NX sets the key only if nobody holds the lock, and EX 60 frees it after 60 seconds should
    // its owner die. A rebuild that takes longer loses the lock, and markReady then refuses it.
    Reply r = wrap(redisCommand(c->c, "SET %s %s NX EX 60", key(board, period, "lock").c_str(),
                                owner.c_str()));
    bool ok = r && r->type != REDIS_REPLY_ERROR;
    // Redis answers OK as a status when the lock was taken and nil when it is held. Nil is a
    // normal answer, so the connection is kept; false means either "held" or "Redis failed".
    bool got = ok && r->type == REDIS_REPLY_STATUS;
    give(std::move(c), ok);
    return got;
}

bool RankIndex::markReady(const std::string& board, const std::string& period,
                          const std::string& owner) {
    auto c = take();
    if (!c) return false;
    // kReady answers 0 when the lock expired, went to another owner or was deleted by forgetLost.
    // In the last case a write was lost during the rebuild, so its result must not be marked
    // ready.
    Reply r = c->eval(kReady, {key(board, period, "ready"), key(board, period, "lock")}, {owner});
    bool ok = r && r->type == REDIS_REPLY_INTEGER;
    give(std::move(c), ok);
    return ok && r->integer == 1;
}

bool RankIndex::addHits(const std::vector<std::pair<std::string, std::int64_t>>& counters,
                        int ttlSeconds, std::vector<std::int64_t>& totals) {
    totals.assign(counters.size(), 0);
    auto c = take();
    if (!c) return false;
    bool ok = true;
    for (const auto& [counter, n] : counters) {
        std::string k = prefix_ + "rl:" + counter;
        // Two commands per counter, both only queued here. EXPIRE follows each INCRBY, so a
        // counter lives ttlSeconds from its latest addition.
        ok = ok && redisAppendCommand(c->c, "INCRBY %s %lld", k.c_str(),
                                      static_cast<long long>(n)) == REDIS_OK &&
             redisAppendCommand(c->c, "EXPIRE %s %d", k.c_str(), ttlSeconds) == REDIS_OK;
    }
    for (size_t i = 0; ok && i < 2 * counters.size(); ++i) {
        void* reply = nullptr;
        ok = redisGetReply(c->c, &reply) == REDIS_OK;
        Reply r = wrap(reply);
        ok = ok && r && r->type == REDIS_REPLY_INTEGER;
        // Replies come in pairs: even ones are INCRBY totals, odd ones EXPIRE results, so reply 4
        // is the total of counter 2. On a failure halfway some counters have already been raised,
        // and the totals not read stay 0.
        if (ok && i % 2 == 0) totals[i / 2] = r->integer;
    }
    give(std::move(c), ok);
    return ok;
}

// Keeps "no mark" (false) apart from "no answer" (nullopt), so a caller can tell a board period
// that needs a rebuild from Redis being away.
std::optional<bool> RankIndex::isReady(const std::string& board, const std::string& period) {
    auto c = take();
    if (!c) return std::nullopt;
    Reply r = wrap(redisCommand(c->c, "EXISTS %s", key(board, period, "ready").c_str()));
    bool ok = r && r->type == REDIS_REPLY_INTEGER;
    give(std::move(c), ok);
    if (!ok) return std::nullopt;
    return r->integer == 1;
}

// Goes through take like any call: within the pause after a failed connect it can answer false
// without trying, and a new connection opened for it also deletes the marks of lost writes.
bool RankIndex::reachable() {
    auto c = take();
    if (!c) return false;
    Reply r = wrap(redisCommand(c->c, "PING"));
    bool ok = r && r->type == REDIS_REPLY_STATUS;
    give(std::move(c), ok);
    return ok;
}

}  // namespace voxserver
