// Publishing the nickname to the game's server.
#include "engine/services/ServerRealtimeService.h"

#include "engine/core/Log.h"
#include "engine/services/ServerLink.h"

namespace vox {

// True means the name was handed to the outbox or is already published, not that the server has
// it; state() tells that later.
bool ServerRealtimeService::connect(const RealtimeSettings&) {
    if (auth_.userId.empty() || nickname_.empty()) {
        log::warning("Realtime: no user id or nickname to connect with; staying offline");
        state_ = RealtimeState::Failed;
        return false;
    }
    // Connecting again under a name the server already took sends nothing.
    if (state_ == RealtimeState::Connected && published_ == nickname_) return true;
    state_ = RealtimeState::Connecting;
    OutboxItem item;
    item.kind = OutboxItem::Kind::Name;
    item.name = nickname_;
    // The callback compares this number with attempt_, so an answer to an older connect() changes
    // nothing.
    uint64_t attempt = ++attempt_;
    std::string name = nickname_;
    link_.report(std::move(item), [this, attempt, name](bool ok) {
        if (attempt != attempt_) return;  // a newer name is on its way
        if (ok) {
            published_ = name;
            state_ = RealtimeState::Connected;
            log::info("Realtime: connected as \"" + name + "\"");
        } else {
            // Stays so until the next connect(), even if a retry succeeds, because the link calls
            // back once.
            state_ = RealtimeState::Failed;
            log::warning("Realtime: the server has not taken the nickname yet; it is sent again later");
        }
    });
    return true;
}

void ServerRealtimeService::disconnect() {
    // Makes a pending answer stale, so it cannot turn the state back to Connected. The report
    // itself stays in the outbox.
    ++attempt_;
    state_ = RealtimeState::Offline;
}

}  // namespace vox
