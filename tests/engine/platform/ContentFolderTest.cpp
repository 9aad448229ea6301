// Where the game looks for its content: beside the executable, in the installed layout around
// it, then in the prefix it was configured for; the first folder with a scene index wins.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/ContentFolder.h"
#include "tests/support/TempFolder.h"

using namespace vox;

namespace {

using Folders = std::vector<std::string>;

TEST(ContentFolderTest, LooksBesideTheExecutableThenInTheLayoutThenInThePrefix) {
    struct Case {
        const char* exeDir;
        const char* installDataDir;
        Folders want;
    };
    for (const Case& c : {
             Case{"/opt/va/bin/",
                  "/usr/local/share/voxarcade",
                  {"/opt/va/bin/content", "/opt/va/share/voxarcade/content",
                   "/usr/local/share/voxarcade/content"}},
             // An executable where the prefix put it: the layout and the prefix are one folder.
             Case{"/usr/games",
                  "/usr/share/voxarcade/",
                  {"/usr/games/content", "/usr/share/voxarcade/content"}},
             Case{"", "/usr/share/voxarcade", {"/usr/share/voxarcade/content"}},
             Case{"/home/p/build/",
                  "",
                  {"/home/p/build/content", "/home/p/share/voxarcade/content"}},
         }) {
        SCOPED_TRACE(c.exeDir);
        EXPECT_EQ(contentFolderCandidates(c.exeDir, c.installDataDir), c.want);
    }
}

TEST(ContentFolderTest, TakesTheFirstFolderThatHoldsASceneIndex) {
    voxtest::TempFolder root;
    namespace fs = std::filesystem;
    const std::string empty = root.file("empty"), partial = root.file("partial"),
                      first = root.file("first"), second = root.file("second");
    fs::create_directories(empty);
    fs::create_directories(partial + "/scenes");  // a scenes folder without its index
    for (const std::string& dir : {first, second}) {
        fs::create_directories(dir + "/scenes");
        voxtest::writeFile(dir + "/scenes/index.json", R"({"scenes": ["Start"]})");
    }
    EXPECT_EQ(firstContentFolder({root.file("gone"), empty, partial, first, second}), first);
    EXPECT_EQ(firstContentFolder({second, first}), second);
    EXPECT_EQ(firstContentFolder({empty, partial}), "");
    EXPECT_EQ(firstContentFolder({}), "");
}

}  // namespace
