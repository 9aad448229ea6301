// The progress database file, opened a second time for a service's own small tables (the local
// leaderboards and achievements, the online outbox). The progress store writes the same file, so
// the connection waits for the store's writes rather than failing on them, and keeps the store's
// journal settings.
#pragma once

#include <string>

struct sqlite3;

namespace vox {

// Opens `path` (created when missing); null, after one warning "`who`: cannot open PATH (why);
// `fallback`", when it cannot be opened.
sqlite3* openServiceDatabase(const std::string& path, const std::string& who,
                             const std::string& fallback);

}  // namespace vox
