// The obstacle's advert request.
#include "game/modes/skate/ShowAdSkate.h"

#include <string>

#include "engine/core/Contact.h"
#include "game/services/InterstitialAd.h"

namespace game {

void ShowAdSkate::onTriggerBegin(const vox::Contact& contact) {
    if (contact.otherTag.find("Enemy") == std::string::npos) return;
    // Two colliders touching the same obstacle still make one request.
    if (!isInvoking("Ad")) invoke("Ad", 1.0f);
}

void ShowAdSkate::Ad() {
    if (InterstitialAd* ads = InterstitialAd::S.get()) ads->ShowAd(2);
}

}  // namespace game
