// The realtime service when the game has a server: the nickname is the player's name there
// (PUT /v1/players/me), sent through the outbox so a name chosen offline arrives later. The
// server knows the device by its install id, so the user id is only checked to be present.
#pragma once

#include <string>

#include "engine/services/RealtimeService.h"

namespace vox {

class ServerLink;

class ServerRealtimeService : public RealtimeService {
  public:
    explicit ServerRealtimeService(ServerLink& link) : link_(link) {}

    void setNickname(const std::string& name) override { nickname_ = name; }
    const std::string& nickname() const override { return nickname_; }
    void setAuth(RealtimeAuth auth) override { auth_ = std::move(auth); }
    const RealtimeAuth& auth() const override { return auth_; }
    bool connect(const RealtimeSettings& settings) override;
    void disconnect() override;
    RealtimeState state() const override { return state_; }

  private:
    ServerLink& link_;
    RealtimeAuth auth_;
    std::string nickname_;
    std::string published_;  // the nickname the server has taken
    RealtimeState state_ = RealtimeState::Offline;
    uint64_t attempt_ = 0;
};

}  // namespace vox
