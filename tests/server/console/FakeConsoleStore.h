// An in-memory console store for the route tests: the same rules as the database's, no server.
#pragma once

#include <algorithm>

#include "server/console/ConsoleStore.h"

namespace voxserver::console {

class FakeConsoleStore : public ConsoleStore {
  public:
    struct Session {
        std::int64_t operatorId;
        std::int64_t expiresAt;
    };
    std::vector<OperatorAccount> operators;
    std::map<std::string, Session> sessions;  // by id hash
    std::map<std::string, ConfigEntry> config;
    std::vector<ConfigChange> history;
    std::map<std::string, std::int64_t> redeemed;
    std::map<std::string, std::vector<BoardRecord>> boards;
    std::vector<PlayerSummary> players;
    std::vector<AuditEntry> audit;
    bool down = false;

    OperatorAccount* byId(std::int64_t id) {
        for (auto& o : operators)
            if (o.id == id) return &o;
        return nullptr;
    }

    Outcome findOperator(std::string_view name, OperatorAccount& out) override {
        if (down) return Outcome::unavailable;
        for (auto& o : operators)
            if (o.name == name) return out = o, Outcome::ok;
        return Outcome::missing;
    }
    Outcome upsertOperator(std::string_view name, std::string_view hash, bool& created) override {
        for (auto& o : operators)
            if (o.name == name) {
                o.passwordHash = hash;
                o.gate = {};
                created = false;
                return Outcome::ok;
            }
        operators.push_back({static_cast<std::int64_t>(operators.size() + 1),
                             std::string(name),
                             std::string(hash),
                             {}});
        created = true;
        return Outcome::ok;
    }
    Outcome recordWrongPassword(std::int64_t id, std::int64_t now, LoginGate& after) override {
        OperatorAccount* o = byId(id);
        if (!o) return Outcome::missing;
        after = o->gate = afterWrongPassword(o->gate, now);
        return Outcome::ok;
    }
    Outcome recordGoodSignIn(std::int64_t id) override {
        if (OperatorAccount* o = byId(id)) o->gate.wrongPasswords = 0;
        return Outcome::ok;
    }
    Outcome createSession(std::string_view h, std::int64_t id, std::int64_t expires) override {
        sessions[std::string(h)] = {id, expires};
        return Outcome::ok;
    }
    Outcome findSession(std::string_view h, std::int64_t now, SessionInfo& out) override {
        if (down) return Outcome::unavailable;
        auto it = sessions.find(std::string(h));
        if (it == sessions.end() || it->second.expiresAt <= now) return Outcome::missing;
        out = {it->second.operatorId, byId(it->second.operatorId)->name, it->second.expiresAt};
        return Outcome::ok;
    }
    Outcome deleteSession(std::string_view h) override {
        sessions.erase(std::string(h));
        return Outcome::ok;
    }
    Outcome listConfig(std::vector<ConfigEntry>& out) override {
        if (down) return Outcome::unavailable;
        for (auto& [k, e] : config) out.push_back(e);
        return Outcome::ok;
    }
    Outcome setConfig(std::string_view key, std::string_view value, std::string_view who) override {
        std::string k(key);
        std::optional<std::string> old;
        if (config.count(k)) old = config[k].value;
        config[k] = {k, std::string(value), std::string(who), 0};
        history.insert(history.begin(), {k, old, std::string(value), std::string(who), 0});
        return Outcome::ok;
    }
    Outcome removeConfig(std::string_view key, std::string_view who) override {
        auto it = config.find(std::string(key));
        if (it == config.end()) return Outcome::missing;
        history.insert(history.begin(),
                       {it->first, it->second.value, std::nullopt, std::string(who), 0});
        config.erase(it);
        return Outcome::ok;
    }
    Outcome configHistory(int limit, std::vector<ConfigChange>& out) override {
        for (int i = 0; i < limit && i < static_cast<int>(history.size()); ++i)
            out.push_back(history[i]);
        return Outcome::ok;
    }
    Outcome promoRedemptions(std::map<std::string, std::int64_t>& out) override {
        out = redeemed;
        return Outcome::ok;
    }
    Outcome topRecords(std::string_view board, int limit, std::vector<BoardRecord>& out) override {
        auto& b = boards[std::string(board)];
        for (int i = 0; i < limit && i < static_cast<int>(b.size()); ++i) out.push_back(b[i]);
        return Outcome::ok;
    }
    Outcome searchPlayers(std::string_view q, int, std::vector<PlayerSummary>& out) override {
        for (auto& p : players)
            if (p.name.find(q) != std::string::npos || std::to_string(p.id) == q) out.push_back(p);
        return Outcome::ok;
    }
    Outcome removeRecord(std::string_view board, std::int64_t player, std::string_view who,
                         std::string_view reason) override {
        auto& b = boards[std::string(board)];
        auto it = std::find_if(b.begin(), b.end(), [&](auto& r) { return r.playerId == player; });
        if (it == b.end()) return Outcome::missing;
        audit.insert(audit.begin(), {std::string(who), "remove_record",
                                     std::string(board) + "/" + std::to_string(player),
                                     std::to_string(it->score) + " " + std::string(reason), 0});
        b.erase(it);
        return Outcome::ok;
    }
    Outcome setBan(std::int64_t player, bool banned, std::string_view who,
                   std::string_view reason) override {
        for (auto& p : players)
            if (p.id == player) {
                p.banned = banned;
                audit.insert(audit.begin(), {std::string(who), banned ? "ban" : "unban",
                                             std::to_string(player), std::string(reason), 0});
                return Outcome::ok;
            }
        return Outcome::missing;
    }
    Outcome auditLog(int limit, std::vector<AuditEntry>& out) override {
        for (int i = 0; i < limit && i < static_cast<int>(audit.size()); ++i)
            out.push_back(audit[i]);
        return Outcome::ok;
    }
};

}  // namespace voxserver::console
