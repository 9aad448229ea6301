// Promo codes: the player types a code on the menu's promo screen and confirms it. The four valid
// codes are not in the app: they come from the remote configuration under "promocode1" to
// "promocode4", fetched each time the promo object starts. Each code pays once per install
// (codes 1 to 3 give 50 gems, code 4 gives 30); its used mark is kept under "promo1" to "promo4"
// and holds N while code N is open, N + 1 once it has been redeemed. An accepted code and a wrong
// one each show their feedback object for 1.7 s.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/ui/TextField.h"

namespace game {

class PromocodeSystem : public vox::Behaviour {
  public:
    // What the fetch tells the service about the player and the app: nothing, for now.
    struct userAttributes : vox::RemoteAttributes {};
    struct appAttributes : vox::RemoteAttributes {};

    static constexpr float kFeedbackSeconds = 1.7f;

    // The valid value of code N: the scene's until the first fetch of the visit completes, the
    // fetched one after that. An empty value is a code that is not configured; it never matches.
    std::string promocode1;
    std::string promocode2;
    std::string promocode3;
    std::string promocode4;
    vox::Ref<vox::TextField> InputFieldPromocod;
    // The used marks, read from the store before the first frame.
    int32_t promo1 = 1;
    int32_t promo2 = 2;
    int32_t promo3 = 3;
    int32_t promo4 = 4;
    vox::ObjectHandle falsePromo;  // shown for a wrong code
    vox::ObjectHandle truePromo;   // shown for an accepted one

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;

    // Checks the typed text against the four codes and pays every open one it matches.
    void InputPromocod();
    // Hides both feedback objects.
    void ClosePromoFalse();
    // Takes the fetched code values; the response itself is not looked at.
    void Load(const vox::RemoteConfigResponse& response);

  private:
    // Pays code N if `text` is its value and it is still open; says whether it paid.
    bool redeem(const std::string& text, const std::string& code, int32_t& mark, int32_t open,
                const char* key, const char* configKey, const char* logLine, int32_t gems);
    // Pays `gems` and marks the code redeemed (its mark under `key`), together; then reports the
    // redemption of the configuration key `configKey` to the remote configuration.
    void pay(int32_t& mark, const char* key, const char* configKey, int32_t gems);
    // Shows the accepted feedback (only) for 1.7 s.
    void showAccepted();
};

}  // namespace game
