// The achievement toast.
#include "game/services/AchievementToast.h"

#include "engine/core/Instance.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/SocialConfig.h"

namespace game {

// Runs a timed popup from one number, until_: the unscaled time at which the toast closes, or 0
// while it is closed. Show sets the title, the deadline and the visibility, and onFrame hides the
// toast once the deadline passes. A second Show while one is up replaces the title and restarts
// the time; nothing is queued.
void AchievementToast::visitFields(vox::FieldVisitor& v) {
    v.field("toast", toast);
    v.field("titleText", titleText);
    v.field("seconds", seconds, vox::FieldRange{0, 60});
}

void AchievementToast::onCreate() {
    vox::takeInstance(_instance, this);
}

void AchievementToast::onStart() {
    // Show may already have run by now; hiding regardless would blank a toast whose time is still
    // counting.
    if (vox::Object* t = toast.get(); t && !showing()) t->setActive(false);
}

std::string AchievementToast::titleOf(const std::string& achievementId) const {
    const vox::PlatformServices* s = engine().module<vox::PlatformServices>();
    const vox::SocialEntry* e = s ? s->socialConfig().achievement(achievementId) : nullptr;
    return e && !e->title.empty() ? e->title : achievementId;
}

void AchievementToast::Show(const std::string& achievementId) {
    if (vox::Text* t = titleText.get()) t->setText(titleOf(achievementId));
    // Unscaled time keeps running while game time is slowed or stopped. Shown at 10.0 with 2.5
    // seconds, the toast closes on the first frame at or after 12.5.
    until_ = object().world().time().unscaledTime + seconds;
    if (vox::Object* t = toast.get()) t->setActive(true);
}

void AchievementToast::onFrame() {
    if (until_ <= 0 || object().world().time().unscaledTime < until_) return;
    until_ = 0;
    if (vox::Object* t = toast.get()) t->setActive(false);
}

}  // namespace game
