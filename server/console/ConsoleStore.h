// What the console needs of the server's storage: operators and their sessions, the remote
// configuration with its history, the boards' records, players, bans and the audit log. The
// server's service layer implements it over PostgreSQL (and the rank index); tests use a fake.
// Every call is one short transaction; every value reaches the database as a parameter.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/console/Lockout.h"

namespace voxserver::console {

// How a storage call ended. `unavailable` is answered 503 (the database is down or busy),
// `failed` 500 (a statement the database refused: a fault of ours, logged by the store).
enum class Outcome { ok, missing, unavailable, failed };

struct OperatorAccount {
    std::int64_t id = 0;
    std::string name;
    std::string passwordHash;  // encoded Argon2id
    LoginGate gate;
};

struct SessionInfo {
    std::int64_t operatorId = 0;
    std::string operatorName;
    std::int64_t expiresAt = 0;  // Unix seconds
};

struct ConfigEntry {
    std::string key;
    std::string value;
    std::string updatedBy;  // the operator of the last change; empty if set otherwise
    std::int64_t updatedAt = 0;
};

struct ConfigChange {
    std::string key;
    std::optional<std::string> oldValue;  // none: the key was added
    std::optional<std::string> newValue;  // none: the key was removed
    std::string operatorName;
    std::int64_t at = 0;
};

struct BoardRecord {
    std::int64_t rank = 0;
    std::int64_t playerId = 0;
    std::string name;
    std::int64_t score = 0;
    std::int64_t setAt = 0;
};

struct PlayerSummary {
    std::int64_t id = 0;
    std::string name;
    bool banned = false;
    std::int64_t createdAt = 0;
};

struct AuditEntry {
    std::string operatorName;
    std::string action;  // "remove_record", "ban", "unban"
    std::string target;  // "board/player" or "player"
    std::string detail;  // the removed score, the reason
    std::int64_t at = 0;
};

class ConsoleStore {
  public:
    virtual ~ConsoleStore() = default;

    // Operators. `upsertOperator` adds one, or gives an existing one a new password, unlocks it
    // and ends its sessions.
    virtual Outcome findOperator(std::string_view name, OperatorAccount& out) = 0;
    virtual Outcome upsertOperator(std::string_view name, std::string_view passwordHash,
                                   bool& created) = 0;
    // Counts a wrong password and locks by the rule of Lockout.h, in one statement.
    virtual Outcome recordWrongPassword(std::int64_t operatorId, std::int64_t now,
                                        LoginGate& after) = 0;
    virtual Outcome recordGoodSignIn(std::int64_t operatorId) = 0;

    // Sessions, by the hash of their id.
    virtual Outcome createSession(std::string_view idHash, std::int64_t operatorId,
                                  std::int64_t expiresAt) = 0;
    virtual Outcome findSession(std::string_view idHash, std::int64_t now, SessionInfo& out) = 0;
    virtual Outcome deleteSession(std::string_view idHash) = 0;

    // The remote configuration. Set and remove write the history in the same transaction.
    virtual Outcome listConfig(std::vector<ConfigEntry>& out) = 0;
    virtual Outcome setConfig(std::string_view key, std::string_view value,
                              std::string_view operatorName) = 0;
    virtual Outcome removeConfig(std::string_view key, std::string_view operatorName) = 0;
    virtual Outcome configHistory(int limit, std::vector<ConfigChange>& out) = 0;
    // Players who reported redeeming each promo key, once per player.
    virtual Outcome promoRedemptions(std::map<std::string, std::int64_t>& out) = 0;

    // Boards (their current period) and players.
    virtual Outcome topRecords(std::string_view board, int limit,
                               std::vector<BoardRecord>& out) = 0;
    virtual Outcome searchPlayers(std::string_view query, int limit,
                                  std::vector<PlayerSummary>& out) = 0;
    // Takes a player's record off a board (the ranking too, at once) and writes the audit entry.
    virtual Outcome removeRecord(std::string_view board, std::int64_t playerId,
                                 std::string_view operatorName, std::string_view reason) = 0;
    virtual Outcome setBan(std::int64_t playerId, bool banned, std::string_view operatorName,
                           std::string_view reason) = 0;
    virtual Outcome auditLog(int limit, std::vector<AuditEntry>& out) = 0;
};

}  // namespace voxserver::console
