// The records panel.
#include "game/shell/RecordAccount.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/store/ProgressStore.h"
#include "game/shell/AppCounters.h"
#include "game/shell/StoredCounter.h"

namespace game {

int32_t& RecordAccount::OpenedBox(vox::Engine& engine) {
    return appCounters(engine).OpenedBox;
}
int32_t& RecordAccount::viewAds(vox::Engine& engine) {
    return appCounters(engine).viewAds;
}
int32_t& RecordAccount::Gols(vox::Engine& engine) {
    return appCounters(engine).Gols;
}
int32_t& RecordAccount::Skate(vox::Engine& engine) {
    return appCounters(engine).Skate;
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
    vox::ProgressStore& store = vox::progressStore(engine());
    Record = store.readInt("TOPSCORE", 0);
    // Goals are read with 0 as the default; the other three with what the counters hold.
    Gols(engine()) = store.readInt("Gols", 0);
    StoredCounter::skate(engine()).load();
    StoredCounter::openedBox(engine()).load();
    StoredCounter::viewAds(engine()).load();
    showBest(RecordTexts, Record);
    show(OpenedBoxes, OpenedBox(engine()));
    showBest(goal, Gols(engine()));
    showBest(skate, Skate(engine()));
    // The voice runner's best, kept by the runner itself.
    showBest(runner, store.readInt("HighScore", 0));
}

void RecordAccount::onFrame() {
    show(OpenedBoxes, OpenedBox(engine()));
    show(ads, viewAds(engine()));
}

}  // namespace game
