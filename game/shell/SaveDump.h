// What `voxarcade --dump-store` prints: the progress store, one JSON object a line, then the
// entries of the text preference file, marked with the file they come from.
#pragma once

#include <iosfwd>

namespace vox {
class Engine;
struct Options;
}  // namespace vox

namespace game {

// Prints the player's save when --dump-store was given and returns 0 (the program ends);
// otherwise returns -1 and the game goes on.
int dumpSaveIfAsked(vox::Engine& engine, const vox::Options& options);
void dumpSave(vox::Engine& engine, std::ostream& out);

}  // namespace game
