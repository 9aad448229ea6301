// The skin the character wears: the choice is kept 21 times over (all of "selectSkin1" …
// "selectSkin21" hold the chosen number) and this scene's rendition of the chosen skin is shown
// among its 21 skin objects. Every scene that shows the character carries one and reads the choice
// when it starts. Choosing does not look at ownership: the skin screen's lock markers cover what
// the player may not choose yet.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class SelectSkin : public vox::Behaviour {
  public:
    static constexpr int kSkins = 21;

    // Skin1 … Skin21: this scene's rendition of skin N.
    std::array<vox::ObjectHandle, kSkins> Skin;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // Select1Skin … Select21Skin: wear skin n.
    void selectNumbered(int n);

    // What the field of skin n (1 … 21) holds.
    int32_t selected(int n) const { return selectSkin[size_t(n - 1)]; }
    // "selectSkinN".
    static std::string_view choiceKey(int n);

  private:
    std::array<int32_t, kSkins> selectSkin{};  // selectSkin1 … selectSkin21
};

}  // namespace game
