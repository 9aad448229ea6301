// Registration of the shell's behaviours (wallet counters, records panel), and the reset of its
// process-wide values for tests that play a fresh start of the game.
#pragma once

namespace game {

void registerShellTypes();
// Puts the wallet and the statistics back to the values a new process starts with.
void resetShellStatics();

}  // namespace game
