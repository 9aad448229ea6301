// The realtime networking service: who the player is (a nickname and a user id) and whether the
// game is connected. The game publishes only the player's name through it for now; matches and
// rooms come later. Answers arrive on the main thread in a later frame than the call that asked.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Module.h"

namespace vox {

class Engine;

// Who connects. The user id is the account key a server trusts, so it is never something the
// player types: it is the install's own random id (see installId()).
struct RealtimeAuth {
    std::string userId;
};

// Where to connect: the project's identifiers from content/settings.json ("realtime").
struct RealtimeSettings {
    std::string appId;
    std::string appVersion;
    std::string region;
};

enum class RealtimeState { Offline, Connecting, Connected, Failed };

class RealtimeService : public Module {
  public:
    // The name other players see; it may change while connected.
    virtual void setNickname(const std::string& name) = 0;
    virtual const std::string& nickname() const = 0;
    // Replaces the authentication values used by the next connect.
    virtual void setAuth(RealtimeAuth auth) = 0;
    virtual const RealtimeAuth& auth() const = 0;
    // Starts connecting with these settings; false (and a log line) when it cannot even start.
    // Connecting again while connected as the same user keeps the connection.
    virtual bool connect(const RealtimeSettings& settings) = 0;
    virtual void disconnect() = 0;
    virtual RealtimeState state() const = 0;

    // The project's settings, read from content/settings.json when the service was installed.
    const RealtimeSettings& settings() const { return settings_; }
    void setSettings(RealtimeSettings s) { settings_ = std::move(s); }

  private:
    RealtimeSettings settings_;
};

// An engine's realtime service. Every engine the game or a test makes has one (the app refuses
// to start without it); asking an engine that has none is a fault, reported and ended at once.
RealtimeService& realtime(const Engine& engine);

const char* realtimeStateName(RealtimeState state);
// The "realtime" object of content/settings.json; missing values stay empty.
RealtimeSettings readRealtimeSettings(const nlohmann::json& settings);

}  // namespace vox
