// Redeeming promo codes.
#include "game/services/PromocodeSystem.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"
#include "engine/store/ProgressStore.h"
#include "game/shell/StoredBatch.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Toast.h"
#include "game/shell/Wallet.h"

namespace game {

namespace {

constexpr int32_t kGems = 50;      // codes 1, 2 and 3
constexpr int32_t kLastGems = 30;  // code 4

// A code that is not configured (empty) matches nothing, not even an empty field: otherwise
// confirming an empty field would pay every code the configuration lacks.
bool matches(const std::string& text, const std::string& code) {
    return !code.empty() && text == code;
}

void setActive(vox::ObjectHandle h, bool on) {
    if (vox::Object* o = h.get()) o->setActive(on);
}

}  // namespace

void PromocodeSystem::visitFields(vox::FieldVisitor& v) {
    v.field("promocode1", promocode1);
    v.field("promocode2", promocode2);
    v.field("promocode3", promocode3);
    v.field("promocode4", promocode4);
    v.field("InputFieldPromocod", InputFieldPromocod);
    v.field("promo1", promo1);
    v.field("promo2", promo2);
    v.field("promo3", promo3);
    v.field("promo4", promo4);
    v.field("falsePromo", falsePromo);
    v.field("truePromo", truePromo);
}

void PromocodeSystem::onStart() {
    if (vox::PlatformServices* services = engine().module<vox::PlatformServices>()) {
        vox::RemoteConfigService& config = services->remoteConfig();
        config.fetch(userAttributes{}, appAttributes{});
        // Tied to this component: a menu left before the answer comes never hears it.
        config.subscribe([this](const vox::RemoteConfigResponse& r) { Load(r); }, this);
    } else {
        vox::log::warning("PromocodeSystem: no remote configuration in this build");
    }
    StoredCounter(vox::progressStore(engine()), promo1, "promo1").load();
    StoredCounter(vox::progressStore(engine()), promo2, "promo2").load();
    StoredCounter(vox::progressStore(engine()), promo3, "promo3").load();
    StoredCounter(vox::progressStore(engine()), promo4, "promo4").load();
}

void PromocodeSystem::Load(const vox::RemoteConfigResponse&) {
    vox::PlatformServices* services = engine().module<vox::PlatformServices>();
    if (!services) return;
    const vox::RemoteConfigService& config = services->remoteConfig();
    promocode1 = config.getString("promocode1", "");
    promocode2 = config.getString("promocode2", "");
    promocode3 = config.getString("promocode3", "");
    promocode4 = config.getString("promocode4", "");
}

void PromocodeSystem::InputPromocod() {
    vox::TextField* field = InputFieldPromocod.get();
    const std::string text = field ? field->text() : std::string();
    bool paid = false;
    // Code 1 also answers a text that is no code at all, once for the four.
    if (matches(text, promocode1)) {
        if (promo1 == 1) {
            vox::log::info("Промокод верный");
            pay(promo1, "promo1", "promocode1", kGems);
            showAccepted();
            paid = true;
        }
    } else if (!matches(text, promocode2) && !matches(text, promocode3) &&
               !matches(text, promocode4)) {
        vox::log::info("Промокод неверный");
        setActive(falsePromo, true);
        invoke("ClosePromoFalse", kFeedbackSeconds);
    }
    // Every open code with this value pays, so two codes configured alike both redeem here.
    paid |= redeem(text, promocode2, promo2, 2, "promo2", "promocode2", "Промокод2 верный", kGems);
    paid |= redeem(text, promocode3, promo3, 3, "promo3", "promocode3", "Промокод3 верный", kGems);
    paid |= redeem(text, promocode4, promo4, 4, "promo4", "promocode4", "Промокод4 верный",
                   kLastGems);
    // A right code that has paid already: nothing is logged for it, but the player is told.
    const bool known = matches(text, promocode1) || matches(text, promocode2) ||
                       matches(text, promocode3) || matches(text, promocode4);
    if (known && !paid) Toast::say("Код уже использован");
}

bool PromocodeSystem::redeem(const std::string& text, const std::string& code, int32_t& mark,
                             int32_t open, const char* key, const char* configKey,
                             const char* logLine, int32_t gems) {
    if (!matches(text, code) || mark != open) return false;
    vox::log::info(logLine);
    pay(mark, key, configKey, gems);
    showAccepted();
    return true;
}

void PromocodeSystem::pay(int32_t& mark, const char* key, const char* configKey, int32_t gems) {
    // The gems and the code's mark reach the store in one transaction: a crash between the two
    // must neither let the code pay again nor lose what it paid.
    StoredBatch redeemed;
    redeemed.add(wallet::gemCounter(engine()), gems);
    redeemed.add(StoredCounter(vox::progressStore(engine()), mark, key), 1);
    redeemed.commit();
    // Only now, with the code paid for good, does whoever serves the codes hear of it (a server's
    // console counts the players who redeemed each; on the device nobody is told).
    if (vox::PlatformServices* services = engine().module<vox::PlatformServices>())
        services->remoteConfig().reportRedemption(configKey);
}

void PromocodeSystem::showAccepted() {
    setActive(falsePromo, false);
    setActive(truePromo, true);
    invoke("ClosePromoFalse", kFeedbackSeconds);
}

void PromocodeSystem::ClosePromoFalse() {
    setActive(falsePromo, false);
    setActive(truePromo, false);
}

}  // namespace game
