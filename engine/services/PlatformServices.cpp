// Setting up the platform services from the project's settings and the command line.
#include "engine/services/PlatformServices.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Options.h"
#include "engine/scene/Content.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/LocalSocialService.h"
#include "engine/services/OverlayLayout.h"
#include "engine/services/OverlayPainter.h"
#include "engine/services/ServerLink.h"
#include "engine/services/ServerRemoteConfig.h"
#include "engine/services/ServerSocialService.h"
#include "engine/store/ProgressStore.h"

namespace vox {

namespace {

// The module builds the three local services, each owned through its interface and also watched
// through a raw pointer that is null once the service is replaced. At the start of a frame it
// advances their clocks, gives input to a visible overlay and updates the hold on the game; after
// the frame it delivers the queued answers and updates the hold again. Ticking, delivery, overlay
// input and drawing go through the raw pointers, so a replacement service gets none of them from
// here. The render module's overlay pass calls back into this object, so the destructor removes
// it.
void applyOptions(LocalAdService& ads, LocalSocialService& social, const Options& options) {
    if (options.has("--ad-outcome")) {
        std::string name = options.value("--ad-outcome");
        if (auto o = LocalAdService::outcomeByName(name))
            ads.setOutcome(*o);
        else
            log::error(
                "--ad-outcome: expected completed, skipped, fails-to-show or never-loads, not " +
                name);
    }
    // The command line has checked the number already (0 to an hour).
    if (options.has("--ad-seconds"))
        ads.setAdSeconds(std::strtod(options.value("--ad-seconds").c_str(), nullptr));
    if (options.has("--social-fail")) {
        std::string what = options.value("--social-fail");
        if (what == "signin" || what == "all") social.setSignInFails(true);
        if (what == "reports" || what == "all") social.setReportsFail(true);
        if (what != "signin" && what != "reports" && what != "all")
            log::error("--social-fail: expected signin, reports or all, not " + what);
    }
}

// The file named by --remote-config (as given, from the working folder), else the one the
// settings name (in the content folder).
std::unique_ptr<LocalRemoteConfig> makeRemoteConfig(const Content& content, const Options& options,
                                                    std::vector<std::string>& problems) {
    if (options.has("--remote-config")) {
        std::string file = options.value("--remote-config");
        return std::make_unique<LocalRemoteConfig>(file, file);
    }
    std::string file = LocalRemoteConfig::fileFromSettings(content.settings(), problems);
    if (!file.empty() && !content.holds(file)) {
        problems.emplace_back("remoteConfig/file: expected a file inside the content folder");
        file.clear();
    }
    if (file.empty()) return std::make_unique<LocalRemoteConfig>();
    return std::make_unique<LocalRemoteConfig>(content.path(file), content.displayPath(file));
}

}  // namespace

PlatformServices::PlatformServices(Engine& engine, const Options& options) : engine_(engine) {
    std::vector<std::string> problems;
    const auto& settings = engine.content().settings();
    adConfig_ = AdConfig::fromSettings(settings, problems);
    socialConfig_ = SocialConfig::fromSettings(settings, problems);

    auto ads = std::make_unique<LocalAdService>(adConfig_);
    // The social tables live in the progress store's own database file (in memory when it is).
    ProgressStore* progress = engine.module<ProgressStore>();
    auto store = std::make_unique<SocialStore>(progress ? progress->path() : std::string());
    if (!engine.module<ServerLink>()) store->open();
    // The player's name and bests are read from this engine's store each time they are asked.
    auto name = [&engine] { return progressStore(engine).readString(kPlayerNameKey); };
    auto best = [&engine](const std::string& key) { return progressStore(engine).readInt(key, 0); };
    auto social = std::make_unique<LocalSocialService>(socialConfig_, std::move(store), name, best);
    applyOptions(*ads, *social, options);
    localAds_ = ads.get();
    ads_ = std::move(ads);
    server_ = engine.module<ServerLink>();
    if (server_) {
        // With a server, it answers for the social service and (unless a file is given) the
        // remote configuration; the device keeps its own copy of the bests in the same tables.
        auto online = std::make_unique<ServerSocialService>(
            *server_, socialConfig_,
            std::make_unique<SocialStore>(progress ? progress->path() : std::string()),
            name, best);
        serverSocial_ = online.get();
        social_ = std::move(online);
    } else {
        localSocial_ = social.get();
        social_ = std::move(social);
    }
    if (server_ && !options.has("--remote-config")) {
        remoteConfig_ = std::make_unique<ServerRemoteConfig>(*server_);
    } else {
        auto config = makeRemoteConfig(engine.content(), options, problems);
        localRemoteConfig_ = config.get();
        remoteConfig_ = std::move(config);
    }
    for (auto& p : problems) engine.content().settingsProblem(p);
    if (auto* render = engine.module<RenderModule>()) {
        render->setOverlayPass([this](Painter& p) {
            if (SocialOverlay* view = socialView()) OverlayPainter::drawSocial(p, *view);
            if (!localAds_) return;
            if (localAds_->overlay().visible()) {
                OverlayPainter::drawAd(p, localAds_->overlay());
                return;
            }
            // An advert may go on screen any frame (a run ends): its pictures are made ahead.
            for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded})
                if (const AdOverlay* next = localAds_->next(kind))
                    p.prepare([next](Painter& q) { OverlayPainter::drawAd(q, *next); });
        });
    }
}

PlatformServices::~PlatformServices() {
    // The pass holds this object's address and must not be called after it is gone.
    if (auto* render = engine_.module<RenderModule>()) render->setOverlayPass(nullptr);
}

void PlatformServices::registerOptions() {
    // A value outside these lists is refused with the command line's other errors (exit 2).
    OptionInfo outcome{"--ad-outcome", "HOW",
                       "how adverts end: completed (default), skipped, fails-to-show, never-loads"};
    outcome.check = [](const std::string& v) -> std::string {
        return LocalAdService::outcomeByName(v) ? ""
                                                : "completed, skipped, fails-to-show or never-loads";
    };
    registerOption(std::move(outcome));
    registerOption({"--ad-seconds", "S", "length of an advert (default 5)", false,
                    OptionInfo::Value::Number, 0, 3600});
    OptionInfo fail{"--social-fail", "WHAT",
                    "make the social service fail: signin, reports or all"};
    fail.check = [](const std::string& v) -> std::string {
        return v == "signin" || v == "reports" || v == "all" ? "" : "signin, reports or all";
    };
    registerOption(std::move(fail));
    registerOption({"--remote-config", "FILE",
                    "serve the remote configuration (promo codes) from this JSON file"});
}

void PlatformServices::replaceAds(std::unique_ptr<AdService> ads) {
    if (!ads) return;
    // This destroys the old service, so the raw pointer to it has to be cleared as well. If its
    // overlay was up, the next updateHold finds no cover from it and can let the game go on.
    ads_ = std::move(ads);
    localAds_ = nullptr;
}

void PlatformServices::replaceSocial(std::unique_ptr<SocialService> social) {
    if (!social) return;
    social_ = std::move(social);
    localSocial_ = nullptr;
    serverSocial_ = nullptr;
}

SocialOverlay* PlatformServices::socialView() const {
    return social_ ? social_->view() : nullptr;
}

void PlatformServices::replaceRemoteConfig(std::unique_ptr<RemoteConfigService> config) {
    if (!config) return;
    remoteConfig_ = std::move(config);
    localRemoteConfig_ = nullptr;
}

void PlatformServices::frameBegin(Engine& engine) {
    double dt = engine.time().unscaledDelta;
    if (localAds_) localAds_->tick(dt);
    if (localSocial_) localSocial_->tick(dt);
    if (serverSocial_) serverSocial_->tick(dt);
    if (localRemoteConfig_) localRemoteConfig_->tick(dt);
    // The input module, added before us, has taken this frame's events already.
    if (auto* input = engine.module<InputModule>()) handleInput(*input);
    updateHold(engine);
}

void PlatformServices::handleInput(const InputModule& input) {
    bool ad = localAds_ && localAds_->overlay().visible();
    SocialOverlay* socialView = this->socialView();
    bool view = !ad && socialView && socialView->visible();
    if (!ad && !view) {
        pressAt_ = {-1, -1};
        return;
    }
    size_t rows = view ? socialView->rows().size() : 0;
    Rect close = ad ? OverlayLayout::adCloseButton() : OverlayLayout::socialCloseButton(rows);
    using T = InputEvent::Type;
    for (const InputEvent& e : input.frameEvents()) {
        bool primary = e.button == 0 || e.type == T::TouchBegin || e.type == T::TouchEnd;
        if ((e.type == T::PointerDown || e.type == T::TouchBegin) && primary) pressAt_ = e.position;
        if ((e.type != T::PointerUp && e.type != T::TouchEnd) || !primary) continue;
        // A press counts where it began and ended on the same part, as with any button.
        Vec2 from = pressAt_;
        pressAt_ = {-1, -1};
        if (close.contains(from) && close.contains(e.position)) {
            if (ad)
                localAds_->closeOverlay();
            else
                socialView->close();
        } else if (ad && !close.contains(from)) {
            localAds_->clickOverlay();
        } else if (view && !OverlayLayout::socialPanel(rows).contains(from) &&
                   !OverlayLayout::socialPanel(rows).contains(e.position)) {
            socialView->close();  // a tap beside the panel closes it too
        } else if (view && socialView->pageCount() > 1 &&
                   OverlayLayout::socialPanel(rows).contains(from) &&
                   OverlayLayout::socialPanel(rows).contains(e.position)) {
            socialView->nextPage();  // a tap on the panel turns to the next board
            rows = socialView->rows().size();
        }
        if (!(localAds_ && localAds_->overlay().visible()) && !(socialView && socialView->visible()))
            return;
    }
    // The back key closes the view (an advert only once its close button shows).
    if (input.keyDown(Key::Escape)) {
        if (ad)
            localAds_->closeOverlay();
        else
            socialView->close();
    }
}

void PlatformServices::afterFrame(Engine& engine) {
    if (localAds_) localAds_->deliver();
    if (localSocial_) localSocial_->deliver();
    if (serverSocial_) serverSocial_->deliver();
    if (localRemoteConfig_) localRemoteConfig_->deliver();
    // A show asked for during this frame covers the game from the next one.
    updateHold(engine);
}

void PlatformServices::updateHold(Engine& engine) {
    SocialOverlay* view = socialView();
    bool cover = (localAds_ && localAds_->overlay().visible()) || (view && view->visible());
    // Only lift a hold we put on.
    if (cover != holding_) {
        holding_ = cover;
        engine.setHeld(cover);
    }
}

}  // namespace vox
