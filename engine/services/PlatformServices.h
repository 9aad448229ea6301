// The platform services of a running engine: the ad service, the social service and the remote
// configuration. The local implementations are the default; a phone build can put its own in
// their place. The module
// counts the overlays down, holds the game while one covers it, and delivers every answer on the
// main thread after the behaviours' frame.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "engine/services/AdConfig.h"
#include "engine/services/AdService.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServicePlatform.h"
#include "engine/services/SocialConfig.h"
#include "engine/services/SocialService.h"

namespace vox {

class Engine;
class InputModule;
class LocalAdService;
class LocalRemoteConfig;
class LocalSocialService;
class ServerLink;
class ServerSocialService;
class SocialOverlay;
struct Options;

class PlatformServices : public Module {
  public:
    // The progress store key of the player's name, which the local sign-in uses.
    static constexpr const char* kPlayerNameKey = "name";

    PlatformServices(Engine& engine, const Options& options);
    ~PlatformServices() override;

    // --ad-outcome, --ad-seconds, --social-fail, --remote-config.
    static void registerOptions();

    // Which build's ids the services use: the device's, unless a test pretends to be the other.
    ServicePlatform servicePlatform() const { return platform_; }
    void setServicePlatform(ServicePlatform platform) { platform_ = platform; }

    // The project's identifiers, from content/settings.json.
    const AdConfig& adConfig() const { return adConfig_; }
    const SocialConfig& socialConfig() const { return socialConfig_; }

    AdService& ads() { return *ads_; }
    SocialService& social() { return *social_; }
    RemoteConfigService& remoteConfig() { return *remoteConfig_; }
    // The local implementations, or nullptr once replaced.
    LocalAdService* localAds() const { return localAds_; }
    LocalSocialService* localSocial() const { return localSocial_; }
    LocalRemoteConfig* localRemoteConfig() const { return localRemoteConfig_; }
    // The game's server, or nullptr when it plays without one.
    ServerLink* server() const { return server_; }
    ServerSocialService* serverSocial() const { return serverSocial_; }
    void replaceAds(std::unique_ptr<AdService> ads);
    void replaceSocial(std::unique_ptr<SocialService> social);
    void replaceRemoteConfig(std::unique_ptr<RemoteConfigService> config);

    void frameBegin(Engine& engine) override;
    void afterFrame(Engine& engine) override;

  private:
    void updateHold(Engine& engine);
    // The player's presses and back key on an overlay (the game underneath gets none of them).
    void handleInput(const InputModule& input);
    // The social service's view, when it has one open or closed on our canvas.
    SocialOverlay* socialView() const;
    AdConfig adConfig_;
    SocialConfig socialConfig_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<SocialService> social_;
    std::unique_ptr<RemoteConfigService> remoteConfig_;
    LocalAdService* localAds_ = nullptr;
    LocalSocialService* localSocial_ = nullptr;
    LocalRemoteConfig* localRemoteConfig_ = nullptr;
    ServerLink* server_ = nullptr;
    ServerSocialService* serverSocial_ = nullptr;
    ServicePlatform platform_ = devicePlatform();
    bool holding_ = false;
    Engine& engine_;
    Vec2 pressAt_{-1, -1};  // where the press now held on an overlay began
};

}  // namespace vox
