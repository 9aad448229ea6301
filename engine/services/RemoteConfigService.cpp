// Subscriptions to the remote configuration's completions.
#include "engine/services/RemoteConfigService.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vox {

RemoteConfigService::SubscriptionId RemoteConfigService::subscribe(Handler handler,
                                                                   const Component* owner) {
    Subscriber s{nextId_++, owner != nullptr, {}, 0, std::move(handler)};
    if (owner) {
        s.object = owner->objectHandle();
        s.serial = owner->serial();
    }
    subscribers_.push_back(std::move(s));
    return subscribers_.back().id;
}

void RemoteConfigService::unsubscribe(SubscriptionId id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

bool RemoteConfigService::alive(const Subscriber& s) const {
    if (!s.owned) return true;
    Object* o = s.object.get();
    return o && o->owns(s.serial);
}

void RemoteConfigService::completed(const RemoteConfigResponse& response) {
    // Owners that are gone leave for good, so a menu entered again and again does not pile up
    // handlers of menus long destroyed.
    std::erase_if(subscribers_, [this](const Subscriber& s) { return !alive(s); });
    // A handler may subscribe or unsubscribe: call a copy, and skip those dropped meanwhile.
    std::vector<Subscriber> now = subscribers_;
    for (const Subscriber& s : now) {
        bool still = std::any_of(subscribers_.begin(), subscribers_.end(),
                                 [&](const Subscriber& t) { return t.id == s.id; });
        if (still && alive(s) && s.handler) s.handler(response);
    }
}

}  // namespace vox
