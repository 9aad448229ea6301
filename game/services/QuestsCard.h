// The menu's quests card ("задания"): the voice jump's five score achievements, each with its
// progress from the social service and whether it is done. Opening it reads the service afresh;
// ✕, the backdrop and the back key close it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/shell/BackStep.h"

namespace game {

class QuestsCard : public vox::Behaviour, public BackStep {
  public:
    // Fills the rows and shows the card (the object this behaviour sits on holds the card).
    void Open();
    void Close();

    vox::Object* backTarget() override;
    void back() override { Close(); }

    // What a row says of an achievement at `progress` percent.
    static std::string stateText(double progress);
};

}  // namespace game
