// Registration of the launch path, main menu and audio settings behaviours.
#pragma once

namespace game {

void registerMenuTypes();

}  // namespace game
