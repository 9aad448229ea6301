// The records panel.
#include "game/shell/RecordAccount.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/store/ProgressStore.h"
#include "game/shell/AppCounters.h"
#include "game/shell/StoredCounter.h"

namespace game {

int32_t& RecordAccount::OpenedBox() {
    return appCounters().OpenedBox;
}
int32_t& RecordAccount::viewAds() {
    return appCounters().viewAds;
}
int32_t& RecordAccount::Gols() {
    return appCounters().Gols;
}
int32_t& RecordAccount::Skate() {
    return appCounters().Skate;
}

namespace {
void show(const vox::Ref<vox::Text>& text, int32_t value) {
    if (vox::Text* t = text.get()) t->setText(std::to_string(value));
}

// A mode's best: the number, or a dimmed dash while the mode has no record yet (a 0 would read
// as a score of nothing).
void showBest(const vox::Ref<vox::Text>& text, int32_t best) {
    vox::Text* t = text.get();
    if (!t) return;
    vox::Color c = t->color();
    c.a = best > 0 ? 1.0f : 0.35f;
    t->setColor(c);
    t->setText(best > 0 ? std::to_string(best) : "—");
}
}  // namespace

void RecordAccount::visitFields(vox::FieldVisitor& v) {
    v.field("RecordTexts", RecordTexts);
    v.field("OpenedBoxes", OpenedBoxes);
    v.field("ads", ads);
    v.field("goal", goal);
    v.field("skate", skate);
    v.field("runner", runner);
    v.field("Record", Record);
}

void RecordAccount::onStart() {
    if (auto* own = object().get<vox::Text>()) RecordTexts = own;
    vox::ProgressStore& store = vox::progressStore();
    Record = store.readInt("TOPSCORE", 0);
    // Goals are read with 0 as the default; the other three with what the counters hold.
    Gols() = store.readInt("Gols", 0);
    StoredCounter::skate().load();
    StoredCounter::openedBox().load();
    StoredCounter::viewAds().load();
    showBest(RecordTexts, Record);
    show(OpenedBoxes, OpenedBox());
    showBest(goal, Gols());
    showBest(skate, Skate());
    // The voice runner's best, kept by the runner itself.
    showBest(runner, store.readInt("HighScore", 0));
}

void RecordAccount::onFrame() {
    show(OpenedBoxes, OpenedBox());
    show(ads, viewAds());
}

}  // namespace game
