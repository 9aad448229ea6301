// What `voxarcade --server URL --dump-leaderboards` prints: each board's top 10 as the game
// receives it from the server, one JSON object a line ({"board", "rank", "name", "score"}).
#pragma once

#include <iosfwd>

namespace vox {

class Engine;

// Prints the boards and returns the exit code: 0, 1 when a board could not be read (said on
// `err`), 2 when the game has no server.
int dumpLeaderboards(Engine& engine, std::ostream& out, std::ostream& err);

}  // namespace vox
