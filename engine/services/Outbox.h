// Reports waiting for the game's server: scores, achievement progress, the nickname and promo
// code redemptions, each with the submission id the server counts once. They are kept in tables
// of their own in the progress database, written before anything is sent, so a report survives
// a crash, a kill or a restart and is sent when the server can be reached again. Reports to one
// target fold together: a board keeps only its best waiting score, an achievement its highest
// progress, the nickname its newest value; a redemption folds only into a waiting one of the
// same key. The same file keeps a few texts the online services cache between runs (the last
// leaderboards fetched, the configuration with its ETag).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace vox {

struct OutboxItem {
    // A total is a share of a board that adds up (a match's goals): it never folds. A redemption
    // tells that the player redeemed the value of a remote configuration key (the target).
    enum class Kind { Score, Total, Progress, Name, Redemption };
    int64_t id = 0;  // given by add()
    Kind kind = Kind::Score;
    std::string target;  // the board, achievement or configuration key; empty for the nickname
    int64_t score = 0;
    double progress = 0;
    std::string name;
    std::string submission;  // the id the server counts once
};

class Outbox {
  public:
    // `path` of the database file; empty keeps everything in memory only.
    explicit Outbox(std::string path);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // Adds a report, folded with those waiting for the same target. `sending` is the item being
    // sent now (0 for none): it is never changed, and a report it already covers is not added.
    // The id of the item that carries the report from now on.
    int64_t add(OutboxItem item, int64_t sending = 0);
    // The oldest waiting item, if any.
    std::optional<OutboxItem> front() const;
    // Drops an item the server has taken (or refused for good).
    void remove(int64_t id);
    const std::vector<OutboxItem>& items() const { return items_; }
    // Whether the reports reach the disk (false: kept for this run only).
    bool durable() const { return db_ != nullptr; }

    std::string cached(const std::string& key) const;
    void cache(const std::string& key, const std::string& value);

  private:
    bool exec(const char* sql);
    bool insert(OutboxItem& item);
    std::string path_;
    sqlite3* db_ = nullptr;
    std::vector<OutboxItem> items_;  // oldest first
    std::map<std::string, std::string> cache_;
    int64_t memoryIds_ = 0;
};

}  // namespace vox
