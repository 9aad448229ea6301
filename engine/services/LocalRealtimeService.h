// The realtime service that ships with the game: there is no server yet, so it accepts any
// well-formed connect one frame later and keeps the nickname and user id as a server would. The
// harness can make connects fail, to see that nothing in the game waits on them.
#pragma once

#include <string>

#include "engine/services/RealtimeService.h"

namespace vox {

class LocalRealtimeService : public RealtimeService {
  public:
    void setNickname(const std::string& name) override { nickname_ = name; }
    const std::string& nickname() const override { return nickname_; }
    void setAuth(RealtimeAuth auth) override { auth_ = std::move(auth); }
    const RealtimeAuth& auth() const override { return auth_; }
    bool connect(const RealtimeSettings& settings) override;
    void disconnect() override;
    RealtimeState state() const override { return state_; }

    // Connects answered since the start (successful or not), for tests.
    int connectsAnswered() const { return answered_; }
    // The user id of the live connection (empty when offline).
    const std::string& connectedUser() const { return connectedUser_; }
    // Makes every later connect fail, as an unreachable server would.
    void setFailConnects(bool on) { failConnects_ = on; }

    // Adds the service to an engine, with the project's settings.
    static void install(Engine& engine);

    // Answers a connect asked for in an earlier frame.
    void frameBegin(Engine&) override;

  private:
    RealtimeAuth auth_;
    std::string nickname_;
    std::string connectedUser_;
    RealtimeState state_ = RealtimeState::Offline;
    bool answerDue_ = false;
    bool failConnects_ = false;
    int answered_ = 0;
};

}  // namespace vox
