// Registers the skate mode's behaviours under the names its scene uses.
#pragma once

namespace game {

void registerSkateTypes();

}  // namespace game
