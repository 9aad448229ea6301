// An SQLite VFS for tests that passes everything to the platform's own, except that it can be
// told to fail: writes as on a full disk, or opens for writing as in a read-only folder. The
// progress store is pointed at it by name, so its real error handling is what gets tested.
#pragma once

namespace voxtest {

class FaultyVfs {
  public:
    static constexpr const char* kName = "vox-faulty";
    // Registers the VFS once per process (not as the default).
    static void install();
    // Every write, truncate and sync of a file answers "database or disk is full".
    static void failWrites(bool on);
    // Every open that asks for writing answers "unable to open database file"; read-only opens
    // still work, as in a folder the game may read but not write.
    static void failWritableOpens(bool on);
    static void reset() { failWrites(false), failWritableOpens(false); }
    // Files flushed to the disk through it so far by the calling thread.
    static long syncsOnThisThread();
};

}  // namespace voxtest
