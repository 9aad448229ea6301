// Registration of the voice jump mode's behaviours.
#pragma once

namespace game {

void registerJumpTypes();

}  // namespace game
