// Registration of the voice runner mode's behaviours.
#pragma once

namespace game {

void registerRunnerTypes();

}  // namespace game
