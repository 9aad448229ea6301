// The quests card.
#include "game/services/QuestsCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Fills the card from the social service's achievements when it is opened, then shows it. Open
// pairs achievement i with child i of QuestRows, so the number of rows in the scene limits how
// many can be seen. Close and backTarget look QuestsScreen up again by name, so no pointer to it
// is kept between calls.
vox::Object* screen(vox::Object& self) {
    return self.findChild("QuestsScreen");
}

void setText(vox::Object* row, const char* name, const std::string& text) {
    if (vox::Object* o = row ? row->findChild(name) : nullptr)
        if (vox::Text* t = o->get<vox::Text>()) t->setText(text);
}

}  // namespace

std::string QuestsCard::stateText(double progress) {
    // Written as a negation so that NaN, which fails every comparison, becomes 0 just as a
    // negative value does.
    if (!(progress >= 0)) progress = 0;
    if (progress >= 100.0) return "выполнено";
    // Rounding down keeps 99.9 at "99%", in step with the Done tick, which needs a full 100.
    return std::to_string(static_cast<int>(std::floor(progress))) + "%";
}

void QuestsCard::Open() {
    vox::Object* card = screen(object());
    if (!card) return;
    std::vector<vox::SocialService::AchievementState> quests;
    if (vox::PlatformServices* s = engine().module<vox::PlatformServices>())
        quests = s->social().achievements();
    else
        vox::log::warning("QuestsCard: no social service in this build");
    vox::Object* window = card->findChild("QuestsWindow");
    vox::Object* rows = window ? window->findChild("QuestRows") : nullptr;
    for (size_t i = 0; rows && i < rows->childCount(); ++i) {
        vox::Object* row = rows->child(i);
        // With 5 rows and 3 achievements, rows 3 and 4 are hidden; without a service the list is
        // empty and every row is.
        const bool has = i < quests.size();
        row->setActive(has);
        if (!has) continue;
        const bool done = quests[i].progress >= 100.0;
        setText(row, "Title", quests[i].title);
        setText(row, "State", stateText(quests[i].progress));
        if (vox::Object* tick = row->findChild("Done")) tick->setActive(done);
    }
    card->setActive(true);
}

void QuestsCard::Close() {
    if (vox::Object* card = screen(object())) card->setActive(false);
}

vox::Object* QuestsCard::backTarget() {
    vox::Object* card = screen(object());
    return card && card->activeInHierarchy() ? card : nullptr;
}

}  // namespace game
