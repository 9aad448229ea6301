// Registration of the football mode's behaviours.
#pragma once

namespace game {

void registerFootballTypes();

}  // namespace game
