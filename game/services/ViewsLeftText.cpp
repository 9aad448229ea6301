// The reward button's views-to-go caption.
#include "game/services/ViewsLeftText.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace game {

void ViewsLeftText::visitFields(vox::FieldVisitor& v) {
    v.field("ad", ad);
    v.field("caption", caption);
}

std::string ViewsLeftText::textFor(int left) {
    // "видео" does not change with the number, so one form reads right for every count.
    return "ещё " + std::to_string(std::max(1, left)) + " видео";
}

void ViewsLeftText::onStart() {
    if (!caption) caption = object().get<vox::Text>();
}

void ViewsLeftText::onFrame() {
    const RewardedAdBase* wrapper = ad.get();
    vox::Text* t = caption.get();
    if (!wrapper || !t) return;
    const int left = wrapper->viewsToReward();
    if (left == shown_) return;
    shown_ = left;
    t->setText(textFor(left));
}

}  // namespace game
