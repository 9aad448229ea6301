// The two-character chooser of the skin screen: the player's companion, character 1 or 2, kept
// under "SelectedCharacter" and saved to the disk at once. The chooser lives on through later
// scene loads until the app ends; a chooser of a later visit of the menu takes over from it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class MyCharacters : public vox::Behaviour {
  public:
    vox::ObjectHandle char1;
    vox::ObjectHandle char2;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    void Character1();
    void Character2();

    int32_t character() const { return Character; }

  private:
    void choose(int32_t n);

    const std::string SelectedCharacter = "SelectedCharacter";  // the key of the choice
    int32_t Character = 0;                                      // 1 or 2
};

}  // namespace game
