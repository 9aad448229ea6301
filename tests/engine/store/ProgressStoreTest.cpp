// The progress store: typed reads with defaults, exact keys, write-through seen by a second
// store on the same file, damaged files moved aside, and writes that fail for a while.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/QuickCheck.h"
#include "tests/support/TempFolder.h"

using namespace vox;
using voxtest::FaultyVfs;
using voxtest::TempFolder;

namespace {

// Checks a key-value store kept in an SQLite file, mostly by writing through one store and reading
// through a second one opened on the same path, so the answer comes from the file and not from the
// writer's memory. The fixture gives each test its own folder and starts it with an empty log
// capture, whose lines the tests count to see how often the store complained. Disk faults are
// static switches in FaultyVfs, and they reach only stores opened with options(true). A plain
// options() store can therefore look at the real file while the other one is failing.
struct ProgressStoreTest : ::testing::Test {
    TempFolder dir;
    // Must stay below dir: members are initialised in the order they are declared, and this one
    // calls dir.file().
    std::string path = dir.file(ProgressStore::kFileName);

    void SetUp() override {
        log::setEchoLevel(LogLevel::Error);
        log::setEcho(false);
        // The capture outlives a single test, so without this countLines would also count lines
        // logged by earlier ones.
        log::clearCaptured();
        FaultyVfs::install();
        FaultyVfs::reset();
    }
    void TearDown() override {
        // Runs even when an ASSERT left the test early, so a fault still switched on cannot leak
        // into the next test.
        FaultyVfs::reset();
        log::setEcho(true);
    }
    ProgressStoreOptions options(bool faulty = false) const {
        ProgressStoreOptions o;
        o.path = path;
        if (faulty) o.vfs = FaultyVfs::kName;
        return o;
    }
    // Counts captured lines of exactly this level that contain part. Expecting zero with the
    // default part proves something only while the store's messages contain "progress store".
    static int countLines(LogLevel level, const std::string& part = "progress store") {
        int n = 0;
        for (auto& l : log::captured())
            if (l.level == level && l.text.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(ProgressStoreTest, TypedReadsGiveTheirDefaultsForMissingKeysAndOtherTypes) {
    ProgressStore store(options());
    EXPECT_EQ(store.readInt("Coins", 100), 100);
    EXPECT_EQ(store.readInt("Coins"), 0);
    EXPECT_EQ(store.readFloat("Volume"), 0.0f);
    EXPECT_EQ(store.readString("name"), "");
    // The reads above handed out defaults for this key, and that must not have created it.
    EXPECT_FALSE(store.contains("Volume"));

    store.writeFloat("Volume", 0.25f);
    store.writeString("name", "Вася");
    EXPECT_TRUE(store.contains("Volume"));
    EXPECT_EQ(store.readFloat("Volume", 1), 0.25f);
    // A value of another type reads as the caller's default, as a missing key would.
    EXPECT_EQ(store.readInt("Volume", 7), 7);
    // The default is 2 because SQLite itself would turn this text into 0; only the caller's
    // default can give 2.
    EXPECT_EQ(store.readFloat("name", 2), 2.0f);
    EXPECT_EQ(store.readString("name"), "Вася");
    // A write of another type replaces the value.
    store.writeInt("Volume", 3);
    EXPECT_EQ(store.readInt("Volume"), 3);
    EXPECT_EQ(store.readFloat("Volume", -1), -1.0f);
}

TEST_F(ProgressStoreTest, KeysAreComparedByteForByte) {
    ProgressStore store(options());
    // Each pair looks alike to a reader and must stay two keys.
    const std::pair<const char*, const char*> pairs[] = {
        {" LockSkin3", "LockSkin3"},    // a leading blank
        {"SkateСlick", "SkateClick"},   // Cyrillic Es against Latin C
        {"Coins", "coins"},             // letter case
        {" BuyButton", " BuyButton "},  // a trailing blank
    };
    int n = 1;
    for (auto [a, b] : pairs) {
        store.writeInt(a, n);
        // The halves of a pair get different values, 1 and 101 for the first, 2 and 102 for the
        // second. If two keys were taken for one, the first read back would show the value of the
        // second.
        store.writeInt(b, n + 100);
        ++n;
    }
    // Reads from the file, so the comparison made by the database is tested as well as the one in
    // memory.
    ProgressStore reopened(options());
    n = 1;
    for (auto [a, b] : pairs) {
        EXPECT_EQ(reopened.readInt(a), n) << a;
        EXPECT_EQ(reopened.readInt(b), n + 100) << b;
        ++n;
    }
    // Four pairs make eight entries: no key was merged and none was added.
    EXPECT_EQ(reopened.entries().size(), 2 * std::size(pairs));
}

TEST_F(ProgressStoreTest, EveryWriteIsInTheFileAtOnce) {
    ProgressStore game(options());
    game.writeInt("Coins", 101);
    game.writeInt("TOPSCORE", INT32_MIN);
    game.writeFloat("Volume", 0.1f);
    game.writeString("name", "Игрок 1");
    {
        // A second store on the same file, while the first is still open: no save was asked for.
        ProgressStore other(options());
        EXPECT_EQ(other.readInt("Coins"), 101);
        EXPECT_EQ(other.readInt("TOPSCORE"), INT32_MIN);
        EXPECT_EQ(other.readFloat("Volume"), 0.1f);  // the very same float, not a rounded one
        EXPECT_EQ(other.readString("name"), "Игрок 1");
    }
    game.writeInt("Coins", INT32_MAX);
    // This temporary store opens and closes within the statement while game stays open, so closing
    // one connection must not disturb the other.
    EXPECT_EQ(ProgressStore(options()).readInt("Coins"), INT32_MAX);
    EXPECT_TRUE(game.saveNow());
    EXPECT_EQ(countLines(LogLevel::Error), 0);
}

TEST_F(ProgressStoreTest, AReadOnlyStoreSeesTheRunningGamesWritesAndWritesNothing) {
    ProgressStore game(options());
    game.writeInt("Coins", 777);
    ProgressStoreOptions look = options();
    look.readOnly = true;
    {
        ProgressStore dump(look);
        EXPECT_EQ(dump.readInt("Coins"), 777);
        dump.writeInt("Coins", 5);  // stays in its memory
        dump.writeAll({{"Gems", 1}});
        EXPECT_EQ(dump.readInt("Coins"), 5);
        EXPECT_FALSE(dump.saveNow());
    }
    // The reader is closed by now. Its closing must not have pushed the 5 into the file, which the
    // 777 below proves, and the game must still be able to write.
    game.writeInt("Gems", 333);
    ProgressStore after(options());
    EXPECT_EQ(after.readInt("Coins"), 777);
    EXPECT_EQ(after.readInt("Gems"), 333);
}

TEST_F(ProgressStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    std::string good;
    {
        ProgressStore store(options());
        for (int i = 0; i < 300; ++i)
            store.writeString("key" + std::to_string(i), std::string(100, 'x'));
    }
    // Read only after the block above has closed the store: closing folds the write log into the
    // main file, and this call reads the main file alone.
    good = voxtest::readFile(path);
    // The 300 values of 100 bytes need well over two 4096-byte pages, so the copy cut in half
    // still holds a whole header and more than one page.
    ASSERT_GT(good.size(), 8192u);
    // A fixed seed gives the same noise in every run, so a failing case can be repeated.
    std::mt19937 rng(7);
    std::string noise(20000, '\0');
    for (auto& c : noise) c = char(rng());

    // SQLite's file header is 100 bytes long. The cut at 60 breaks the header itself, while the
    // case that keeps 100 bytes has a whole header and fails only in the pages behind it.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"random bytes", noise},
        {"the first half of a store", good.substr(0, good.size() / 2)},
        {"a store cut inside its header", good.substr(0, 60)},
        {"a header and garbage pages", good.substr(0, 100) + noise},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left its new store and the files moved aside; each case must start
        // from an empty folder. That case's store went out of scope at the end of its pass, so
        // nothing here is still open.
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(e.path());
        voxtest::writeFile(path, c.bytes);
        // SQLite finds a write log by the database's name, so a log left behind would be paired
        // with the fresh store. It has to move aside along with its file.
        voxtest::writeFile(path + "-wal", "stale log");
        log::clearCaptured();

        ProgressStore store(options());
        EXPECT_TRUE(store.onDisk());
        ASSERT_FALSE(store.movedAside().empty());
        EXPECT_EQ(voxtest::readFile(store.movedAside()), c.bytes)
            << "the damaged file is kept as it was";
        EXPECT_EQ(voxtest::readFile(store.movedAside() + "-wal"), "stale log");
        EXPECT_EQ(countLines(LogLevel::Error), 1);
        EXPECT_EQ(store.entries().size(), 0u);
        EXPECT_EQ(store.readInt("Coins", 100), 100);

        store.writeInt("Coins", 5);
        EXPECT_EQ(ProgressStore(options()).readInt("Coins"), 5);
        EXPECT_EQ(voxtest::quickCheck(path), "ok");
    }
}

TEST_F(ProgressStoreTest, AFullDiskKeepsValuesInMemoryAndRetriesAtTheNextWrite) {
    ProgressStore store(options(true));
    store.writeInt("Gems", 50);
    store.writeInt("Coins", 100);

    FaultyVfs::failWrites(true);
    // Five failed writes to one key leave one waiting entry, because a newer value takes the place
    // of the older one: 105 waits, 101 to 104 are gone.
    for (int i = 1; i <= 5; ++i) store.writeInt("Coins", 100 + i);
    EXPECT_EQ(store.readInt("Coins"), 105) << "the game goes on with the new value";
    EXPECT_EQ(store.waitingWrites(), 1u);
    EXPECT_EQ(countLines(LogLevel::Error), 1)
        << "one line for the run of failures, not one per write";
    EXPECT_FALSE(store.saveNow());
    {
        ProgressStore other(options());
        EXPECT_EQ(other.readInt("Coins"), 100) << "the file keeps the last value it took";
        EXPECT_EQ(other.readInt("Gems"), 50) << "nothing is wiped";
    }

    FaultyVfs::failWrites(false);
    // Writing Gems also carries the waiting Coins to the file, with no call to saveNow.
    store.writeInt("Gems", 52);
    EXPECT_EQ(store.waitingWrites(), 0u);
    ProgressStore other(options());
    EXPECT_EQ(other.readInt("Coins"), 105);
    EXPECT_EQ(other.readInt("Gems"), 52);
    EXPECT_EQ(voxtest::quickCheck(path), "ok");
}

TEST_F(ProgressStoreTest, ValuesWrittenTogetherReachTheFileTogether) {
    ProgressStore store(options(true));
    store.writeAll({{"Gems", 28}, {" LockSkin7", 7}, {" BuyButton", 2}});
    {
        ProgressStore other(options());
        EXPECT_EQ(other.readInt("Gems"), 28);
        EXPECT_EQ(other.readInt(" LockSkin7"), 7);
        EXPECT_EQ(other.readInt(" BuyButton"), 2);
    }

    // A disk that says no keeps the pair in memory; neither half reaches the file alone.
    FaultyVfs::failWrites(true);
    store.writeAll({{"Gems", 0}, {"Coins", 5}, {" BuyButton", 2}});
    EXPECT_EQ(store.readInt("Gems"), 0);
    EXPECT_EQ(store.readInt("Coins"), 5);
    EXPECT_EQ(store.waitingWrites(), 2u) << "the unchanged value is in the file already";
    {
        ProgressStore other(options());
        EXPECT_EQ(other.readInt("Gems"), 28);
        EXPECT_FALSE(other.contains("Coins"));
    }
    FaultyVfs::failWrites(false);
    // Here saveNow alone retries the waiting values; no new write is needed to set it off.
    EXPECT_TRUE(store.saveNow());
    ProgressStore other(options());
    EXPECT_EQ(other.readInt("Gems"), 0);
    EXPECT_EQ(other.readInt("Coins"), 5);
    EXPECT_EQ(voxtest::quickCheck(path), "ok");
}

TEST_F(ProgressStoreTest, AReadOnlyFolderShowsTheSavedProgressAndSavesItLater) {
    {
        ProgressStore store(options());
        store.writeInt("Coins", 777);
        store.writeInt(" LockSkin2", 2);
    }
    // Set before the store below is constructed, since this fault strikes when the file is opened
    // for writing.
    FaultyVfs::failWritableOpens(true);
    ProgressStore store(options(true));
    EXPECT_FALSE(store.onDisk());
    EXPECT_EQ(store.readInt("Coins", 100), 777) << "the player's balance is read all the same";
    EXPECT_GE(countLines(LogLevel::Error), 1);
    EXPECT_TRUE(store.movedAside().empty()) << "a file we cannot write is not a damaged one";
    store.writeInt("Coins", 778);
    EXPECT_FALSE(store.saveNow());
    EXPECT_EQ(store.readInt("Coins"), 778);

    FaultyVfs::failWritableOpens(false);
    // The same store object opens the file for writing again and delivers the 778 it held in
    // memory. The skin key, which was not written again, must still be there afterwards.
    EXPECT_TRUE(store.saveNow());
    EXPECT_TRUE(store.onDisk());
    ProgressStore other(options());
    EXPECT_EQ(other.readInt("Coins"), 778);
    EXPECT_EQ(other.readInt(" LockSkin2"), 2);
}

TEST_F(ProgressStoreTest, AFolderThatCannotBeCreatedRunsFromMemory) {
    ProgressStoreOptions o;
    o.path = dir.file("missing/folder/progress.db");
    ProgressStore store(o);
    store.writeInt("Coins", 3);
    EXPECT_EQ(store.readInt("Coins"), 3);
    EXPECT_FALSE(store.onDisk());
    EXPECT_EQ(countLines(LogLevel::Error), 1);

    // Removes the cause of the failure only. The next write has to notice it and bring the earlier
    // Coins along from memory.
    std::filesystem::create_directories(dir.file("missing/folder"));
    store.writeInt("Gems", 4);
    EXPECT_TRUE(store.onDisk());
    ProgressStore other(o);
    EXPECT_EQ(other.readInt("Coins"), 3);
    EXPECT_EQ(other.readInt("Gems"), 4);
    EXPECT_EQ(countLines(LogLevel::Info, "can be written again"), 1);
}

// The first store is a temporary that creates the file and is closed before fork, because an
// SQLite connection must not be carried into a child process. Each child opens its own.
TEST_F(ProgressStoreTest, TwoProcessesWritingAtOnceLeaveAWholeStore) {
    { ProgressStore(options()).writeInt("Shared", 0); }
    constexpr int kWrites = 150;
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
        kids[k] = fork();
        ASSERT_GE(kids[k], 0);
        if (kids[k] == 0) {
            ProgressStore store(options());
            for (int i = 1; i <= kWrites; ++i) {
                store.writeInt("Own" + std::to_string(k), i);
                // Child 0 writes 1 to 150 and child 1 writes 1001 to 1150, so the ranges never
                // overlap and the final value tells which child wrote last.
                store.writeInt("Shared", k * 1000 + i);
            }
            // Leaves without running destructors, so the child neither tears down its copy of the
            // fixture nor closes the store: its writes must be in the file already.
            _exit(store.waitingWrites() == 0 ? 0 : 1);
        }
    }
    for (pid_t kid : kids) {
        int status = 0;
        waitpid(kid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "every write of the child got through";
    }
    EXPECT_EQ(voxtest::quickCheck(path), "ok");
    ProgressStore store(options());
    EXPECT_EQ(store.readInt("Own0"), kWrites);
    EXPECT_EQ(store.readInt("Own1"), kWrites);
    // Either child may finish last, but the value must be that child's final one, 150 or 1150.
    int shared = store.readInt("Shared");
    EXPECT_TRUE(shared == kWrites || shared == 1000 + kWrites) << shared;
}

TEST_F(ProgressStoreTest, WithoutAFileEverythingStaysInMemory) {
    ProgressStore store(ProgressStoreOptions{});
    store.writeInt("Coins", 9);
    EXPECT_EQ(store.readInt("Coins"), 9);
    EXPECT_FALSE(store.onDisk());
    // False because there is no file to save to, which is not logged as an error.
    EXPECT_FALSE(store.saveNow());
    EXPECT_EQ(countLines(LogLevel::Error), 0)
        << "a store meant for memory has nothing to complain about";
}

}  // namespace
