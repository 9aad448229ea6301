// The local realtime service.
#include "engine/services/LocalRealtimeService.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Content.h"

namespace vox {

// Imitates a connection in two steps: connect checks the settings and user id and marks an answer
// as due, and the next frameBegin settles it as Connected or Failed. A true result therefore means
// only that the request was accepted, or that this user is already connected.
bool LocalRealtimeService::connect(const RealtimeSettings& settings) {
    if (settings.appId.empty()) {
        log::warning(
            "Realtime: no app id in content/settings.json (\"realtime\"); staying offline");
        state_ = RealtimeState::Failed;
        return false;
    }
    if (auth_.userId.empty()) {
        log::warning("Realtime: no user id to connect with; staying offline");
        state_ = RealtimeState::Failed;
        return false;
    }
    if (state_ == RealtimeState::Connected && connectedUser_ == auth_.userId) return true;
    state_ = RealtimeState::Connecting;
    answerDue_ = true;
    return true;
}

void LocalRealtimeService::disconnect() {
    // Drops an answer still due, so the next frame cannot connect after a disconnect.
    answerDue_ = false;
    connectedUser_.clear();
    state_ = RealtimeState::Offline;
}

void LocalRealtimeService::frameBegin(Engine&) {
    if (!answerDue_) return;
    answerDue_ = false;
    ++answered_;
    if (failConnects_) {
        connectedUser_.clear();
        state_ = RealtimeState::Failed;
        log::warning("Realtime: could not connect (server unreachable)");
        return;
    }
    // The user id is read when the answer arrives, so a change made since connect is the one that
    // counts.
    connectedUser_ = auth_.userId;
    state_ = RealtimeState::Connected;
    log::info("Realtime: connected as \"" + nickname_ + "\"");
}

void LocalRealtimeService::install(Engine& engine) {
    auto service = std::make_unique<LocalRealtimeService>();
    service->setSettings(readRealtimeSettings(engine.content().settings()));
    engine.addModule<RealtimeService>(std::move(service));
}

}  // namespace vox
