// PostgreSQL through libpq: a pool of connections, each preparing the statements it is asked to
// run once and reusing them. Every value reaches the database as a parameter, never as SQL text.
// A connection that breaks (the database restarted) is dropped and a new one is made on the next
// checkout, so the server recovers by itself once the database is back.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace voxserver {

// A statement with a name: prepared once per connection under that name.
struct Statement {
    const char* name;
    const char* sql;
};

// The rows of one answer; values are text, as libpq gives them.
class Rows {
  public:
    Rows() = default;
    explicit Rows(PGresult* r) : r_(r, PQclear) {}
    int size() const { return r_ ? PQntuples(r_.get()) : 0; }
    bool null(int row, int col) const { return PQgetisnull(r_.get(), row, col); }
    std::string text(int row, int col) const { return PQgetvalue(r_.get(), row, col); }
    std::int64_t integer(int row, int col) const;
    double number(int row, int col) const;

  private:
    std::shared_ptr<PGresult> r_;
};

// Why a call did not give rows: the database could not be reached (the caller answers 503), or it
// refused the statement (a fault of ours: 500). Never shown to a client as it stands.
struct DbError {
    bool unavailable = false;
    std::string state;  // the SQLSTATE, when the database gave one
    std::string detail;
};

class Connection {
  public:
    explicit Connection(PGconn* c) : c_(c) {}
    ~Connection() { PQfinish(c_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs a prepared statement with text parameters; nullopt parameters are NULL.
    std::optional<Rows> run(const Statement& s,
                            const std::vector<std::optional<std::string>>& params, DbError& error);
    // Plain SQL without parameters: transactions and migrations only.
    bool exec(const std::string& sql, DbError& error);
    bool broken() const { return PQstatus(c_) != CONNECTION_OK; }
    PGconn* raw() { return c_; }

  private:
    PGconn* c_;
    std::unordered_set<std::string> prepared_;
    void failed(PGresult* r, DbError& error);
};

class Pool;

// A connection on loan; it goes back to the pool when this ends (or is thrown away if broken).
class Lease {
  public:
    Lease(Pool* pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
    Lease() = default;  // none yet
    Lease(Lease&& o) noexcept = default;
    Lease& operator=(Lease&& o) noexcept;
    ~Lease();
    Connection* operator->() { return c_.get(); }
    Connection& operator*() { return *c_; }
    explicit operator bool() const { return c_ != nullptr; }

  private:
    Pool* pool_ = nullptr;
    std::unique_ptr<Connection> c_;
};

class Pool {
  public:
    Pool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(size) {}
    // Waits up to `wait` for a free connection, making one when the pool is not full. An empty
    // lease (with `error` set) when the database cannot be reached.
    Lease acquire(DbError& error, std::chrono::milliseconds wait = std::chrono::milliseconds(2000));
    void release(std::unique_ptr<Connection> c);
    // One new connection outside the pool (migrations, index rebuilds).
    std::unique_ptr<Connection> connect(DbError& error);

  private:
    std::string conninfo_;
    int size_;
    int open_ = 0;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex m_;
    std::condition_variable cv_;
};

// Runs `body` between BEGIN and COMMIT; a false body or any error rolls back.
template <typename F>
bool transaction(Connection& c, DbError& error, F&& body) {
    if (!c.exec("BEGIN", error)) return false;
    if (!body()) {
        DbError ignored;
        c.exec("ROLLBACK", ignored);
        return false;
    }
    if (!c.exec("COMMIT", error)) {
        DbError ignored;
        c.exec("ROLLBACK", ignored);
        return false;
    }
    return true;
}

}  // namespace voxserver
