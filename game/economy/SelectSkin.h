// The skin the character wears: the choice is kept once per skin of the catalogue (all of
// "selectSkin1" … "selectSkin21" hold the chosen number, with the 21 shipped skins) and this
// scene's rendition of the chosen skin is shown among its skin objects. Every scene that shows the character carries one and reads the choice
// when it starts. Choosing does not look at ownership: the skin screen's lock markers cover what
// the player may not choose yet.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace vox {
class Engine;
}

namespace game {

class SelectSkin : public vox::Behaviour {
  public:
    explicit SelectSkin(vox::Engine& engine);

    // Skin1 … SkinN: this scene's rendition of skin N.
    std::vector<vox::ObjectHandle> Skin;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // Select1Skin … SelectNSkin: wear skin n.
    void selectNumbered(int n);

    // What the field of skin n (1 … 21) holds.
    int32_t selected(int n) const { return selectSkin.at(size_t(n - 1)); }
    int skins() const { return int(Skin.size()); }
    // "selectSkinN".
    static std::string_view choiceKey(int n);

  private:
    std::vector<int32_t> selectSkin;  // selectSkin1 … selectSkinN
};

}  // namespace game
