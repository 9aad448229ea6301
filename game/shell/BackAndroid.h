// The back key (Escape on a desktop, the back button on a phone). It closes whatever lies on top
// (a screen, a panel, a box being opened), resumes a paused run and pauses a running one; only
// when nothing is left to close does it go back to the scene named in ParentLeveleName. Where
// that name is "Quit", the first back asks "Выйти из игры?" (when the scene has the question)
// and a second back, or Да, quits.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class BackAndroid : public vox::Behaviour {
  public:
    static constexpr const char* kQuit = "Quit";

    std::string ParentLeveleName;
    vox::ObjectHandle quitAsk;  // the "Выйти из игры?" panel (optional)

    void visitFields(vox::FieldVisitor& v) override;
    void onFrame() override;

    void QuitGame();    // Да
    void StayInGame();  // Нет

  private:
    bool asking() const;
};

}  // namespace game
