// The rule of the sign-in lock (the store's statement does the same in SQL).
#include "server/console/Lockout.h"

namespace voxserver::console {

LoginGate afterWrongPassword(LoginGate gate, std::int64_t now) {
    if (isLocked(gate, now)) return gate;  // tries while locked neither count nor extend it
    gate.wrongPasswords += 1;
    if (gate.wrongPasswords >= kMaxWrongPasswords) {
        gate.wrongPasswords = 0;
        gate.lockedUntil = now + kLockDuration.count();
    }
    return gate;
}

}  // namespace voxserver::console
