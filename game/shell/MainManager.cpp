// The score label.
#include "game/shell/MainManager.h"

#include <string>

#include "engine/core/Fields.h"
#include "game/shell/PlayerKeys.h"
#include "game/shell/TextPrefs.h"

namespace game {

// Fills the label once, on start, so a score stored later stays unseen until a new copy starts;
// with none stored it reads "Score: 0".
void MainManager::visitFields(vox::FieldVisitor& v) {
    v.field("scoreLabel", scoreLabel);
}

void MainManager::onStart() {
    int32_t score = TextPrefs::shared(engine()).readInt(keys::kScore, 0);
    if (vox::WorldText* label = scoreLabel.get()) label->setText("Score: " + std::to_string(score));
}

}  // namespace game
