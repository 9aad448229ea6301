// The player's name and the play counters of the menu. On the first launch the player gets a
// name of "Крумпо" and a number; the name field changes it. The counters count presses of the
// mode buttons, each stored at once, and their labels follow them every frame.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace game {

class UserName : public vox::Behaviour {
  public:
    static constexpr const char* kDefaultName = "Крумпо";
    static constexpr float kReloadSeconds = 3;

    vox::Ref<vox::TextField> playerNameInput;
    vox::Ref<vox::Text> Name2;
    vox::Ref<vox::Text> klik;
    vox::Ref<vox::Text> klik1;
    vox::Ref<vox::Text> klik2;
    vox::Ref<vox::Text> klikfootball;
    vox::Ref<vox::Text> klikSkate;
    vox::ObjectHandle LoadAcc;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // Stores the name field's text as the player's name, shows it and publishes it.
    void SetPlayerName();
    void SetButtonClicks();
    void SetButtonClick1();
    void SetButtonClick2();
    void SetButtonClickFootBall();
    void SetButtonClickSkate();
    // Shows the account panel, and loads the menu afresh 3 s later.
    void ReloadMenu();
    void CloseLoadAcc();

    // The counters as the menu holds them.
    int32_t clicks() const { return clik; }
    int32_t clicks1() const { return clik1; }
    int32_t clicks2() const { return clik2; }
    int32_t clicksFootball() const { return clikfootball; }
    int32_t clicksSkate() const { return clikSkate; }

    // "сыграно раз в этот режим: " and a count: the caption of every mode's counter.
    static std::string playedText(int32_t count);
    // "clicked " and a count and "/999999 :)".
    static std::string clickedText(int32_t count);

  private:
    void showStoredName();
    void publish();

    int32_t clik = 0;
    int32_t clik1 = 0;
    int32_t clik2 = 0;
    int32_t clikfootball = 0;
    int32_t clikSkate = 0;
};

}  // namespace game
