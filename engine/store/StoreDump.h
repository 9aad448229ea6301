// `voxarcade --dump-store`: every key of the progress store with its type and value, one JSON
// object a line, for support and for checking a player's save by eye or by script.
#pragma once

#include <iosfwd>

namespace vox {

class ProgressStore;

// Lines like {"key":"Coins","type":"int","value":100}, sorted by key.
void dumpProgressStore(const ProgressStore& store, std::ostream& out);

}  // namespace vox
