// libpq pool and prepared statements.
#include "server/Db.h"

#include <cstdlib>

namespace voxserver {

// Lends libpq connections from a bounded pool, runs statements on them and turns failures into a
// DbError. A caller gets a Lease from acquire and works through it; when the Lease ends or is
// assigned over, release takes the connection back. The pool's mutex guards the idle list and the
// open count, which covers idle, lent and still connecting ones. Number cells are parsed from
// text, so a NULL cell, which libpq gives as an empty string, reads as 0 unless the caller checks
// null first.
std::int64_t Rows::integer(int row, int col) const {
    return std::strtoll(PQgetvalue(r_.get(), row, col), nullptr, 10);
}
double Rows::number(int row, int col) const {
    return std::strtod(PQgetvalue(r_.get(), row, col), nullptr);
}

// Takes over r and clears it, so a caller must not use the result afterwards. SQLSTATE 57P01 or
// 53300 sets unavailable even on a live connection, while 23505 leaves it false there.
void Connection::failed(PGresult* r, DbError& error) {
    error.unavailable = broken();
    error.state.clear();
    if (r) {
        // A statement cut off by a server shutting down is "unavailable" too, not our fault.
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        std::string s = state ? state : "";
        error.state = s;
        if (s.rfind("57P", 0) == 0 || s.rfind("08", 0) == 0 || s == "53300")
            error.unavailable = true;
    }
    error.detail = PQerrorMessage(c_);
    if (r) PQclear(r);
}

std::optional<Rows> Connection::run(const Statement& s,
                                    const std::vector<std::optional<std::string>>& params,
                                    DbError& error) {
    // The name alone is the key: two statements sharing a name would both run the SQL prepared
    // first on this connection.
    if (!prepared_.count(s.name)) {
        PGresult* r = PQprepare(c_, s.name, s.sql, 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            failed(r, error);
            return std::nullopt;
        }
        PQclear(r);
        prepared_.insert(s.name);
    }
    std::vector<const char*> values;
    values.reserve(params.size());
    // These pointers borrow from params, which outlives the blocking call below; a null pointer is
    // sent as SQL NULL.
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    PGresult* r = PQexecPrepared(c_, s.name, static_cast<int>(values.size()), values.data(),
                                 nullptr, nullptr, 0);
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        failed(r, error);
        return std::nullopt;
    }
    return Rows(r);
}

bool Connection::exec(const std::string& sql, DbError& error) {
    PGresult* r = PQexec(c_, sql.c_str());
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        failed(r, error);
        return false;
    }
    PQclear(r);
    return true;
}

Lease::~Lease() {
    if (pool_ && c_) pool_->release(std::move(c_));
}

Lease& Lease::operator=(Lease&& o) noexcept {
    if (this != &o) {
        if (pool_ && c_) pool_->release(std::move(c_));
        pool_ = o.pool_;
        c_ = std::move(o.c_);
    }
    return *this;
}

std::unique_ptr<Connection> Pool::connect(DbError& error) {
    PGconn* c = PQconnectdb(conninfo_.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        error.unavailable = true;
        error.detail = PQerrorMessage(c);
        PQfinish(c);
        return nullptr;
    }
    return std::make_unique<Connection>(c);
}

Lease Pool::acquire(DbError& error, std::chrono::milliseconds wait) {
    std::unique_lock lock(m_);
    if (!cv_.wait_for(lock, wait, [&] { return !idle_.empty() || open_ < size_; })) {
        error.unavailable = true;
        error.detail = "no free database connection";
        return Lease(nullptr, nullptr);
    }
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(this, std::move(c));
    }
    // The slot is claimed before unlocking, so threads connecting at once cannot pass size_, and a
    // slow connect does not block release.
    ++open_;
    lock.unlock();
    auto c = connect(error);
    if (!c) {
        lock.lock();
        --open_;
        // The slot is free again, so one waiter may try in turn.
        cv_.notify_one();
        return Lease(nullptr, nullptr);
    }
    return Lease(this, std::move(c));
}

void Pool::release(std::unique_ptr<Connection> c) {
    std::lock_guard lock(m_);
    // A connection that broke, or was left inside a transaction, is not lent again.
    if (c->broken() || PQtransactionStatus(c->raw()) != PQTRANS_IDLE) {
        --open_;
        c.reset();
    } else {
        idle_.push_back(std::move(c));
    }
    cv_.notify_one();
}

}  // namespace voxserver
