// Registration of the advertising, leaderboard and promo code behaviours.
#pragma once

namespace game {

void registerServicesTypes();

}  // namespace game
