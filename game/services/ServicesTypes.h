// Registration of the advertising and leaderboard behaviours.
#pragma once

namespace game {

void registerServicesTypes();

}  // namespace game
