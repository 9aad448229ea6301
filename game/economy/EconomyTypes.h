// Registration of the cosmetics and economy behaviours: skins, avatars, shop, boxes, pass track.
#pragma once

namespace game {

void registerEconomyTypes();

}  // namespace game
