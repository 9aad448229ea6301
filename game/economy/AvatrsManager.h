// The player's avatar: one of 12, free, chosen on the avatar panel and shown in the menu's player
// panel. The choice is kept 12 times over ("selectAvatar1" … "selectAvatar12" all hold the chosen
// number) and read again every frame, so a choice made by any avatar manager shows at once.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class AvatrsManager : public vox::Behaviour {
  public:
    static constexpr int kAvatars = 12;

    // Avatar1 … Avatar12: the picture of avatar N.
    std::array<vox::ObjectHandle, kAvatars> Avatar;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // Select1Skin … Select12Skin: the names say skin, the operations choose avatar n.
    void selectNumbered(int n);

    int32_t selected(int n) const { return selectAvatar[size_t(n - 1)]; }
    // "selectAvatarN".
    static std::string_view choiceKey(int n);

  private:
    void read();
    std::array<int32_t, kAvatars> selectAvatar{};  // selectAvatar1 … selectAvatar12
};

}  // namespace game
