// The text preference file as the game uses it: lazy load, defaults that are stored, flushes
// that write only after a change and survive a failing folder, and one table per run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/testing/Harness.h"
#include "game/shell/TextPrefs.h"
#include "tests/support/TempFolder.h"

using namespace game;
using voxtest::readFile;
using voxtest::writeFile;

namespace {

// Gives each test a temporary folder of its own and the path of the preference file inside it, so
// nothing on disk carries over from one test to the next.
struct TextPrefsTest : ::testing::Test {
    voxtest::TempFolder dir;
    // Must stay below `dir`: members are initialised in declaration order, and this initialiser
    // calls into `dir`.
    std::string file = dir.file(TextPrefs::kFileName);
    void SetUp() override {
        vox::log::setEcho(false);
        // Captured lines outlive a single test, so without this the exact counts below would
        // include lines an earlier test logged.
        vox::log::clearCaptured();
    }
    void TearDown() override { vox::log::setEcho(true); }
    // Copies out the texts of one level in the order they were logged. The result covers
    // everything since the last clear, so counts taken twice in one test are cumulative.
    static std::vector<std::string> lines(vox::LogLevel level) {
        std::vector<std::string> out;
        for (auto& l : vox::log::captured())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
};

TEST_F(TextPrefsTest, AMissingScoreIsStoredAndWrittenByTheNextFlush) {
    TextPrefs prefs(dir.path());
    EXPECT_FALSE(prefs.changed());
    EXPECT_TRUE(prefs.flush());
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed, nothing written";

    // The key is absent, so the read returns the given 0, puts it in the table and marks the table
    // changed.
    EXPECT_EQ(prefs.readInt("Score", 0), 0);  // the score label of the menu
    EXPECT_TRUE(prefs.changed());
    prefs.writeFlag("Mute", true);  // the mute button, which then flushes
    EXPECT_TRUE(prefs.flush());
    // Entries stand in the order they entered the table: Score came in through the read, Mute
    // through the later write.
    EXPECT_EQ(readFile(file), "Score : 0 : System.Int32 ; Mute : True : System.Boolean");

    TextPrefs next(dir.path());
    EXPECT_TRUE(next.readFlag("Mute", false));
    // The default 5 differs from the stored 0, so a result of 0 can come from the file alone.
    EXPECT_EQ(next.readInt("Score", 5), 0);
    EXPECT_FALSE(next.changed()) << "reading keys that are there changes nothing";
}

TEST_F(TextPrefsTest, ReadsTheFileOnceAtItsFirstUse) {
    writeFile(
        file,
        "Mute : True : System.Boolean ; ScoreS : 37 : System.Int32\nScoreS : 99 : System.Int32");
    TextPrefs prefs(dir.path());
    // Replaces the content after construction. Getting 1 rather than 37 shows that the constructor
    // did not load the table.
    writeFile(file, "ScoreS : 1 : System.Int32");  // before the first use: this is what is read
    EXPECT_EQ(prefs.readInt("ScoreS", 0), 1);
    writeFile(file, "ScoreS : 2 : System.Int32");  // after it: the table is not read again
    EXPECT_EQ(prefs.readInt("ScoreS", 0), 1);

    TextPrefs other(dir.path());
    writeFile(
        file,
        "Mute : True : System.Boolean ; ScoreS : 37 : System.Int32\nScoreS : 99 : System.Int32");
    EXPECT_EQ(other.readInt("ScoreS", 0), 37) << "only the first line is read";
    EXPECT_TRUE(other.readFlag("Mute", false));
    // Unlike a missing key, a key of another type does not get the default stored over it: the
    // table still counts as unchanged afterwards.
    EXPECT_EQ(other.readInt("Mute", -1), -1) << "a flag read as a number gives the default";
    EXPECT_FALSE(other.changed());
}

TEST_F(TextPrefsTest, EveryFlushAfterAChangeWritesTheFileAgain) {
    TextPrefs prefs(dir.path());
    prefs.writeInt("ScoreS", 12);
    ASSERT_TRUE(prefs.flush());
    // Removing the file makes the second flush observable: if it skipped the write, there would be
    // nothing to read back.
    std::filesystem::remove(file);
    // The changed mark is never cleared, so the file comes back.
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(readFile(file), "ScoreS : 12 : System.Int32");
    EXPECT_TRUE(vox::atomicTemporaries(file).empty()) << "no temporary file is left behind";
}

TEST_F(TextPrefsTest, EmptyFilesAndStrangeEntriesAreWarnedAboutAndTheTableWorks) {
    // In turn: no content at all, an empty first line with a good entry below it, and an entry
    // that has a key but no value or type.
    const char* contents[] = {"", "\nMute : True : System.Boolean",
                              "Mute ; ScoreS : 4 : System.Int32"};
    for (const char* c : contents) {
        SCOPED_TRACE(c);
        vox::log::clearCaptured();
        writeFile(file, c);
        TextPrefs prefs(dir.path());
        EXPECT_FALSE(prefs.readFlag("Mute", false));
        // Counted after the read, because loading happens at first use and the warning comes with
        // it.
        EXPECT_EQ(lines(vox::LogLevel::Warning).size(), 1u);
        prefs.writeFlag("Mute", true);
        EXPECT_TRUE(prefs.flush());
        // A new table on the same folder has to load from disk, so this checks the file and not
        // the memory of `prefs`.
        EXPECT_TRUE(TextPrefs(dir.path()).readFlag("Mute", false));
    }
}

TEST_F(TextPrefsTest, AnUnsupportedTypeIsLoggedAndKeptThroughAFlush) {
    writeFile(file, "Mute : False : System.Boolean ; Speed : 1.5 : System.Double");
    TextPrefs prefs(dir.path());
    EXPECT_FALSE(prefs.readFlag("Mute", true));
    EXPECT_EQ(lines(vox::LogLevel::Error),
              std::vector<std::string>{"Unsupported type: System.Double"});
    // The default comes back but is not stored, since the key exists. The flush below therefore
    // still writes 1.5 with its original type, not 3.
    EXPECT_EQ(prefs.readInt("Speed", 3), 3);
    prefs.writeFlag("Mute", true);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(readFile(file), "Mute : True : System.Boolean ; Speed : 1.5 : System.Double");
}

TEST_F(TextPrefsTest, AFileThatCannotBeWrittenKeepsTheValuesInMemory) {
    writeFile(file, "ScoreS : 3 : System.Int32");
    TextPrefs prefs(dir.path());
    EXPECT_EQ(prefs.readInt("ScoreS", 0), 3);
    prefs.writeInt("ScoreS", 4);
    // A folder where the file's name is taken by a folder: the rename over it fails.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(prefs.flush());
    auto warnings = lines(vox::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "one line for a run of failing flushes";
    EXPECT_NE(warnings[0].find("flush"), std::string::npos);
    EXPECT_NE(warnings[0].find(file), std::string::npos);
    EXPECT_EQ(prefs.readInt("ScoreS", 0), 4);
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "what stood there is untouched";
    EXPECT_TRUE(vox::atomicTemporaries(file).empty()) << "a failed flush leaves no temporary file";

    // The standard `remove` deletes a folder only while it is empty, which it is here, and that
    // frees the name for the next rename.
    std::filesystem::remove(file);
    EXPECT_TRUE(prefs.flush()) << "the next flush tries again";
    EXPECT_EQ(readFile(file), "ScoreS : 4 : System.Int32");
    EXPECT_EQ(lines(vox::LogLevel::Info).size(), 1u) << "the end of the failures is said once";

    // A new run of failures gets its own line.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_FALSE(prefs.flush());
    EXPECT_FALSE(prefs.flush());
    // One warning from the first run of failures plus one from this run. The success in between is
    // what ended the first run and allowed a new line.
    EXPECT_EQ(lines(vox::LogLevel::Warning).size(), 2u);
}

TEST_F(TextPrefsTest, SavesInPlayAreWrittenBehindTheGameTheNewestLast) {
    {
        TextPrefs prefs(dir.path());
        // A burst of saves (runs ending one after another): the file ends as the last left it.
        for (int i = 1; i <= 20; ++i) {
            prefs.writeInt("ScoreS", i);
            prefs.save();
        }
        // `save` may return before its write is done, so the file can be compared only after this
        // wait, which also reports whether the writing succeeded.
        ASSERT_TRUE(prefs.finishSaving());
        EXPECT_EQ(readFile(file), "ScoreS : 20 : System.Int32");
        EXPECT_TRUE(vox::atomicTemporaries(file).empty());
        // A flush after saves writes the table as it is now, never overtaken by an older save.
        prefs.writeInt("ScoreS", 21);
        prefs.save();
        // The table moves on to 22 after the save of 21 was requested. If that save landed after
        // the flush, the file would end at 21.
        prefs.writeInt("ScoreS", 22);
        ASSERT_TRUE(prefs.flush());
        EXPECT_EQ(readFile(file), "ScoreS : 22 : System.Int32");
        // A save still being written when the table goes is finished first.
        prefs.writeInt("ScoreS", 23);
        // Nothing waits for this save explicitly. The block ends here so that the destructor has
        // run before the file is read below.
        prefs.save();
    }
    EXPECT_EQ(readFile(file), "ScoreS : 23 : System.Int32");
}

TEST_F(TextPrefsTest, ASaveThatCannotBeWrittenIsWarnedAboutOnceAndTriedAgain) {
    TextPrefs prefs(dir.path());
    prefs.writeInt("ScoreS", 4);
    std::filesystem::create_directory(file);  // the rename over it fails
    prefs.save();
    // Waiting after each save makes these two separate failed attempts, so the single warning
    // below really covers a repeated failure.
    EXPECT_FALSE(prefs.finishSaving());
    prefs.save();
    EXPECT_FALSE(prefs.finishSaving());
    ASSERT_EQ(lines(vox::LogLevel::Warning).size(), 1u);
    EXPECT_NE(lines(vox::LogLevel::Warning)[0].find(file), std::string::npos);
    EXPECT_EQ(prefs.readInt("ScoreS", 0), 4) << "the values stay in memory";
    std::filesystem::remove(file);
    prefs.save();
    EXPECT_TRUE(prefs.finishSaving());
    EXPECT_EQ(readFile(file), "ScoreS : 4 : System.Int32");
    EXPECT_EQ(lines(vox::LogLevel::Info).size(), 1u) << "the end of the failures is said once";
}

TEST_F(TextPrefsTest, TemporaryFilesOfGamesThatAreGoneAreRemovedAtStart) {
    pid_t gone = fork();
    // `_exit` leaves the child at once, without running the exit handlers or flushing the output
    // buffers it inherited from the test process.
    if (gone == 0) _exit(0);
    // Until it is waited for, an exited child still occupies its process id. Reaping it makes
    // `gone` the id of a process that no longer exists.
    waitpid(gone, nullptr, 0);
    std::string dead = file + ".tmp-" + std::to_string(gone) + "-7";
    std::string old = file + ".tmp";  // the shared name older versions used
    // The parent of the test process serves as a writer that is alive and is not this process.
    std::string running = file + ".tmp-" + std::to_string(getppid()) + "-3";
    for (const std::string& f : {dead, old, running}) writeFile(f, "Mute : Tr");
    // This name carries no process id, so the file is given an age of two hours, while the other
    // two are fresh.
    std::filesystem::last_write_time(
        old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    writeFile(file, "ScoreS : 5 : System.Int32");

    TextPrefs prefs(dir.path());
    EXPECT_EQ(prefs.readInt("ScoreS", 0), 5);
    EXPECT_EQ(vox::atomicTemporaries(file), std::vector<std::string>{running})
        << "a writer still running keeps its file";
}

TEST_F(TextPrefsTest, AByteOrderMarkFromAHandEditDoesNotHideTheFirstKey) {
    // The three bytes are the UTF-8 byte order mark. Left in place they would become part of the
    // first key, and reading Mute would give the default false. The last escape ends before the M
    // because M is not a hexadecimal digit.
    writeFile(file, "\xEF\xBB\xBFMute : True : System.Boolean ; Score : 7 : System.Int32");
    TextPrefs prefs(dir.path());
    EXPECT_TRUE(prefs.readFlag("Mute", false));
    EXPECT_EQ(prefs.readInt("Score", 0), 7);
    prefs.writeInt("Score", 8);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(readFile(file), "Mute : True : System.Boolean ; Score : 8 : System.Int32") << "written back without it";
}

TEST_F(TextPrefsTest, EachRunOfTheGameHasItsOwnTableSavedWhenTheRunEnds) {
    vox::testing::HarnessOptions o;
    // Pointing the engine at the fixture's folder lets the test compare the table's path with
    // `file`.
    o.dataDir = dir.path();
    vox::testing::Harness h(o);
    TextPrefs& first = TextPrefs::shared(h.engine());
    first.writeInt("ScoreS", 20);
    first.flush();
    first.writeFlag("Mute", true);  // not flushed by the game
    EXPECT_EQ(first.path(), file);
    EXPECT_EQ(&TextPrefs::shared(h.engine()), &first) << "the table is read once per run";
    // Ends the run that owns `first`, so the table is fetched anew from here on. The 20 was
    // flushed earlier, but the flag can reach the new run only through the save made as the old
    // one ended.
    h.restart();
    EXPECT_EQ(TextPrefs::shared(h.engine()).readInt("ScoreS", 0), 20);
    EXPECT_TRUE(TextPrefs::shared(h.engine()).readFlag("Mute", false))
        << "the run that ended saved its table on the way out";
}

}  // namespace
