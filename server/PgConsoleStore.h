// The console's storage over PostgreSQL and the rank index. Every statement is parameterised;
// each call is one statement or one short transaction.
#pragma once

#include <functional>

#include "server/Db.h"
#include "server/RankIndex.h"
#include "server/ServerConfig.h"
#include "server/TopCache.h"
#include "server/console/ConsoleStore.h"

namespace voxserver {

class PgConsoleStore : public console::ConsoleStore {
  public:
    // `now` gives Unix seconds (the boards' current periods).
    PgConsoleStore(const ServerConfig& config, Pool& db, RankIndex& index, TopCache& topCache,
                   std::function<std::int64_t()> now);

    using Outcome = console::Outcome;
    Outcome findOperator(std::string_view name, console::OperatorAccount& out) override;
    Outcome upsertOperator(std::string_view name, std::string_view passwordHash,
                           bool& created) override;
    Outcome recordWrongPassword(std::int64_t operatorId, std::int64_t now,
                                console::LoginGate& after) override;
    Outcome recordGoodSignIn(std::int64_t operatorId) override;
    Outcome createSession(std::string_view idHash, std::int64_t operatorId,
                          std::int64_t expiresAt) override;
    Outcome findSession(std::string_view idHash, std::int64_t now,
                        console::SessionInfo& out) override;
    Outcome deleteSession(std::string_view idHash) override;
    Outcome listConfig(std::vector<console::ConfigEntry>& out) override;
    Outcome setConfig(std::string_view key, std::string_view value,
                      std::string_view operatorName) override;
    Outcome removeConfig(std::string_view key, std::string_view operatorName) override;
    Outcome configHistory(int limit, std::vector<console::ConfigChange>& out) override;
    Outcome promoRedemptions(std::map<std::string, std::int64_t>& out) override;
    Outcome topRecords(std::string_view board, int limit,
                       std::vector<console::BoardRecord>& out) override;
    Outcome searchPlayers(std::string_view query, int limit,
                          std::vector<console::PlayerSummary>& out) override;
    Outcome removeRecord(std::string_view board, std::int64_t playerId,
                         std::string_view operatorName, std::string_view reason) override;
    Outcome setBan(std::int64_t playerId, bool banned, std::string_view operatorName,
                   std::string_view reason) override;
    Outcome auditLog(int limit, std::vector<console::AuditEntry>& out) override;

    // A player's report that they redeemed a promo code; `counted` is false for a repeat.
    Outcome recordRedemption(std::int64_t playerId, std::string_view key, bool& counted);

  private:
    const ServerConfig& config_;
    Pool& db_;
    RankIndex& index_;
    TopCache& topCache_;
    std::function<std::int64_t()> now_;

    // Runs one statement; `unavailable` or `missing` (no rows) or `ok` with the rows.
    Outcome run(const Statement& s, const std::vector<std::optional<std::string>>& params,
                Rows& rows, bool emptyIsMissing = false);
    std::string periodOf(std::string_view board) const;
};

}  // namespace voxserver
