// The sign-in lock: five wrong passwords in a row lock an operator account for a quarter of an
// hour, whatever password comes next. The count lives in the database (the server keeps no state
// of its own), and the store applies this rule in one statement, so that copies of the server
// answering at once cannot each grant a fresh five tries.
#pragma once

#include <chrono>
#include <cstdint>

namespace voxserver::console {

inline constexpr int kMaxWrongPasswords = 5;
inline constexpr std::chrono::seconds kLockDuration{15 * 60};

// An account's sign-in state as the database keeps it; times in Unix seconds, 0 for none.
struct LoginGate {
    int wrongPasswords = 0;
    std::int64_t lockedUntil = 0;
};

// True while the lock holds at `now`.
inline bool isLocked(const LoginGate& gate, std::int64_t now) {
    return now < gate.lockedUntil;
}

// The state after a wrong password at `now`: the fifth in a row locks and starts the count again.
LoginGate afterWrongPassword(LoginGate gate, std::int64_t now);

}  // namespace voxserver::console
