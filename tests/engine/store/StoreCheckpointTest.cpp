// The progress store's write log is folded back into its file by the checkpoint thread: when the
// log has grown, and at scene loads. The game's own connection never does it by itself, so no
// write on the main thread pays for the flush to the disk.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "engine/store/StoreCheckpointer.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/TempContent.h"
#include "tests/support/TempFolder.h"

using namespace vox;

namespace {

// Pages in the write log, from its size: a 32-byte header, then 24 bytes and a page per frame.
long logPages(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path + "-wal", ec);
    return ec || size < 32 ? 0 : long((size - 32) / (24 + 4096));
}

// "Coins" as the main file alone holds it, without its log: what a checkpoint has copied.
int mainFileCoins(const std::string& path) {
    sqlite3* db = nullptr;
    std::string uri = "file:" + path + "?immutable=1";
    sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* st = nullptr;
    int coins = -1;
    if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = 'Coins'", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        coins = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return coins;
}

TEST(StoreCheckpointTest, TheLogIsFoldedBackByTheThreadAndNeverByTheWrites) {
    log::setEcho(false);
    struct Case {
        const char* name;
        int checkpointFrames;
        bool folded;
    } cases[] = {{"asked for every 200 pages", 200, true}, {"never asked for", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        voxtest::TempFolder dir;
        std::string path = dir.file(ProgressStore::kFileName);
        ProgressStoreOptions o{path};
        o.checkpointFrames = c.checkpointFrames;
        {
            ProgressStore store(o);
            ASSERT_TRUE(store.checkpointer());
            // Bursts of coins with pauses between them, as a player collects them.
            for (int i = 1; i <= 3000; ++i) {
                store.writeInt("Coins", i);
                if (i % 250 == 0) store.checkpointer()->waitIdle();
            }
            if (c.folded) {
                // The log started over after pauses instead of growing a page per write (a
                // checkpoint that ends inside a burst leaves it to a later one).
                EXPECT_LT(logPages(path), 1500);
                EXPECT_GE(store.checkpointer()->completed(), 1u);
                EXPECT_GT(mainFileCoins(path), 0);
            } else {
                // SQLite's automatic checkpoint (at 1000 pages) would have run on this thread.
                EXPECT_GE(logPages(path), 3000);
                EXPECT_EQ(store.checkpointer()->completed(), 0u);
            }
        }
        // Either way every write is kept, and closing the game folds the whole log back.
        EXPECT_EQ(mainFileCoins(path), 3000);
        EXPECT_EQ(ProgressStore(o).readInt("Coins"), 3000);
    }
    log::setEcho(true);
}

// Once the log is all in the file, the next write starts it over, which flushes its header to
// the disk: the thread does that too, so a write in play after a checkpoint never waits for the
// disk (a busy one took hundreds of milliseconds).
TEST(StoreCheckpointTest, AWriteAfterACheckpointFlushesNothingOnTheWritersThread) {
    voxtest::FaultyVfs::install();
    voxtest::TempFolder dir;
    ProgressStoreOptions o{dir.file(ProgressStore::kFileName)};
    o.vfs = voxtest::FaultyVfs::kName;
    ProgressStore store(o);
    ASSERT_TRUE(store.checkpointer());
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        store.writeInt("Coins", round * 10);
        store.checkpointer()->request();
        store.checkpointer()->waitIdle();
        EXPECT_EQ(mainFileCoins(store.path()), round * 10);
        const long before = voxtest::FaultyVfs::syncsOnThisThread();
        for (int i = 1; i <= 5; ++i) store.writeInt("Coins", round * 10 + i);
        EXPECT_EQ(voxtest::FaultyVfs::syncsOnThisThread(), before);
    }
    EXPECT_EQ(store.readInt("Coins"), 35);
    EXPECT_EQ(ProgressStore(o).readInt("Coins"), 35);
}

TEST(StoreCheckpointTest, ASceneLoadFoldsTheLogBack) {
    voxtest::TempContent content;
    content.write("scenes/index.json", R"({ "scenes": ["Empty"] })");
    content.write("scenes/Empty.json", R"({ "format": 1, "objects": [] })");
    auto h = content.harness();
    ProgressStore& store = *h->engine().module<ProgressStore>();
    store.writeInt("Coins", 250);
    store.checkpointer()->waitIdle();
    EXPECT_EQ(mainFileCoins(store.path()), -1);  // only in the log so far
    ASSERT_FALSE(h->loadScene("Empty"));
    store.checkpointer()->waitIdle();
    EXPECT_EQ(mainFileCoins(store.path()), 250);
}

}  // namespace
