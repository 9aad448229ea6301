// Registration of the shell's behaviours (wallet counters, records panel).
#pragma once

namespace game {

void registerShellTypes();

}  // namespace game
