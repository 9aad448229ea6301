// The fault-injecting VFS: a thin shim over the default one.
#include "tests/support/FaultyVfs.h"

#include <sqlite3.h>

#include <atomic>

namespace voxtest {

namespace {

// Wraps each file that SQLite's default VFS opens in a small shim, so that chosen calls can be
// refused while the rest go on to the real file. install() must run before a database is opened by
// this VFS's name, since it finds the real VFS and registers the wrapper. From then on vOpen pairs
// each shim with a real file, and SQLite reaches the x functions through kMethods. The two failure
// switches are shared by the whole process and are read at each call, so turning one affects
// connections that already exist.
std::atomic<bool> g_failWrites{false};
std::atomic<bool> g_failOpens{false};
sqlite3_vfs* g_real = nullptr;
// Per thread, so a test can measure its own syncs while other threads write. Nothing sets it back
// to zero: compare two readings.
thread_local long t_syncs = 0;

// SQLite allocates the block and knows only its start as a sqlite3_file, so `base` has to stay the
// first member for the casts to hold.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;  // lives right after this struct
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

int xClose(sqlite3_file* f) {
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), p, n, off);
}
// Refused before the real file is touched, so what it held stays as it was. Reads and locks still
// work meanwhile.
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (g_failWrites) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), p, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (g_failWrites) return SQLITE_FULL;
    return real(f)->pMethods->xTruncate(real(f), size);
}
// Counted before the switch is checked, so a sync that is refused counts as well.
int xSync(sqlite3_file* f, int flags) {
    ++t_syncs;
    if (g_failWrites) return SQLITE_FULL;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int xUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 off, int amount, void** p) {
    return real(f)->pMethods->xFetch(real(f), off, amount, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

// Version 3 tells SQLite that the shared-memory calls (version 2, used by WAL) and the
// memory-mapping calls (version 3) are present. The entries are positional and must keep the order
// of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {3,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     xFetch,
                                     xUnfetch};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // `shim + 1` is the first byte past the shim, inside the extra room that install() asks for
    // through szOsFile.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // SQLite calls xClose after a failed open only if pMethods is set, so null here means a
    // refused open leaves nothing to close.
    shim->base.pMethods = nullptr;
    if (g_failOpens && (flags & SQLITE_OPEN_READWRITE)) return SQLITE_CANTOPEN;
    int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    // Follows the real file's pMethods rather than `rc`: a failed open that still set them needs
    // its xClose, which then goes through the shim.
    if (shim->real->pMethods) shim->base.pMethods = &kMethods;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* vDlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void vDlError(sqlite3_vfs*, int n, char* msg) {
    g_real->xDlError(g_real, n, msg);
}
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return g_real->xDlSym(g_real, h, sym);
}
void vDlClose(sqlite3_vfs*, void* h) {
    g_real->xDlClose(g_real, h);
}
int vRandomness(sqlite3_vfs*, int n, char* out) {
    return g_real->xRandomness(g_real, n, out);
}
int vSleep(sqlite3_vfs*, int us) {
    return g_real->xSleep(g_real, us);
}
int vCurrentTime(sqlite3_vfs*, double* t) {
    return g_real->xCurrentTime(g_real, t);
}
int vGetLastError(sqlite3_vfs*, int n, char* msg) {
    return g_real->xGetLastError(g_real, n, msg);
}
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return g_real->xCurrentTimeInt64(g_real, t);
}

}  // namespace

void FaultyVfs::install() {
    static bool done = false;
    if (done) return;
    done = true;
    g_real = sqlite3_vfs_find(nullptr);
    // SQLite keeps the pointer it is given, not a copy, so the structure has to outlive every
    // connection; hence static.
    static sqlite3_vfs vfs{};
    // Version 2 is the one that adds xCurrentTimeInt64; the system-call hooks of version 3 are not
    // offered.
    vfs.iVersion = 2;
    // The size SQLite allocates for each open file: the shim plus the real VFS's own file. With a
    // 16-byte shim and a real file of 120 bytes, that is 136.
    vfs.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
    vfs.mxPathname = g_real->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = vOpen;
    vfs.xDelete = vDelete;
    vfs.xAccess = vAccess;
    vfs.xFullPathname = vFullPathname;
    vfs.xDlOpen = vDlOpen;
    vfs.xDlError = vDlError;
    vfs.xDlSym = vDlSym;
    vfs.xDlClose = vDlClose;
    vfs.xRandomness = vRandomness;
    vfs.xSleep = vSleep;
    vfs.xCurrentTime = vCurrentTime;
    vfs.xGetLastError = vGetLastError;
    vfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    sqlite3_vfs_register(&vfs, 0);
}

void FaultyVfs::failWrites(bool on) {
    g_failWrites = on;
}
long FaultyVfs::syncsOnThisThread() {
    return t_syncs;
}

// Looked at only in vOpen, so files already open for writing carry on.
void FaultyVfs::failWritableOpens(bool on) {
    g_failOpens = on;
}

}  // namespace voxtest
