// A sprite drawn on its own into a square PNG, as the build draws the game's icon: the request on
// the command line, the fit into the square, and the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/SpriteExport.h"
#include "engine/render/SpriteLibrary.h"
#include "tests/support/TempFolder.h"

using namespace vox;

namespace {

struct SpecCase {
    const char* request;
    bool ok;
    const char* sprite = "";
    int size = 0;
    const char* file = "";
};

TEST(SpriteExportTest, ReadsNameSizeAndFile) {
    for (SpecCase c :
         {SpecCase{"app_icon:256:icons/a.png", true, "app_icon", 256, "icons/a.png"},
          SpecCase{"hero:1:x.png", true, "hero", 1, "x.png"},
          SpecCase{"hero:1024:x.png", true, "hero", 1024, "x.png"},
          SpecCase{"hero:16:odd:name.png", true, "hero", 16, "odd:name.png"},
          SpecCase{"hero", false}, SpecCase{"hero:16", false}, SpecCase{":16:x.png", false},
          SpecCase{"hero::x.png", false}, SpecCase{"hero:16:", false},
          SpecCase{"hero:0:x.png", false}, SpecCase{"hero:1025:x.png", false},
          SpecCase{"hero:-4:x.png", false}, SpecCase{"hero:16px:x.png", false}}) {
        SCOPED_TRACE(c.request);
        Result<SpriteExport> got = parseSpriteExport(c.request);
        const std::string error = got.message();
        ASSERT_EQ(got.ok(), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.request), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(got->sprite, c.sprite);
        EXPECT_EQ(got->size, c.size);
        EXPECT_EQ(got->file, c.file);
    }
}

void loadSprites(SpriteLibrary& lib) {
    auto err = lib.load(nlohmann::json::parse(R"({"sprites": {
        "band": {"size": [2, 1], "shapes": [{"rect": [2, 1], "fill": "#ff0000"}]},
        "dot": {"size": [0.5, 0.5], "shapes": [{"circle": 0.25, "fill": "#00ff00"}]}}})"),
                        "sprites.json")
                   .failure();
    EXPECT_FALSE(err);
}

uint8_t alphaAt(const Pixels& p, int x, int y) {
    return p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4 + 3];
}

TEST(SpriteExportTest, FitsTheLongerSideAndCentresTheOther) {
    SpriteLibrary lib;
    loadSprites(lib);
    Pixels band = fitSprite(*lib.find("band"), 32);
    ASSERT_EQ(band.width, 32);
    ASSERT_EQ(band.height, 32);
    // A 2 x 1 band fills the width and the middle half of the height.
    for (int y : {0, 7, 24, 31}) EXPECT_EQ(alphaAt(band, 16, y), 0) << y;
    for (int y : {8, 16, 23}) EXPECT_EQ(alphaAt(band, 16, y), 255) << y;
    for (int x : {0, 31}) EXPECT_EQ(alphaAt(band, x, 16), 255) << x;

    // A small sprite is painted up to the size, not left small: the circle reaches the edges.
    Pixels dot = fitSprite(*lib.find("dot"), 64);
    EXPECT_EQ(alphaAt(dot, 32, 32), 255);
    EXPECT_EQ(alphaAt(dot, 0, 0), 0);
    EXPECT_GT(alphaAt(dot, 1, 32), 0);
    EXPECT_EQ(dot.rgba[(32u * 64u + 32u) * 4 + 1], 255);  // green
}

TEST(SpriteExportTest, WritesAPngOfTheSizeAndReportsWhatItCannotDo) {
    SpriteLibrary lib;
    loadSprites(lib);
    voxtest::TempFolder dir;
    Status done = exportSprite(lib, {"band", 48, dir.file("band.png")});
    ASSERT_TRUE(done) << done.message();
    std::string png = voxtest::readFile(dir.file("band.png"));
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&png](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 48u);  // IHDR width
    EXPECT_EQ(be32(20), 48u);  // IHDR height

    done = exportSprite(lib, {"nobody", 16, dir.file("nobody.png")});
    EXPECT_FALSE(done);
    EXPECT_NE(done.message().find("'nobody'"), std::string::npos) << done.message();
    EXPECT_FALSE(std::filesystem::exists(dir.file("nobody.png")));

    done = exportSprite(lib, {"band", 16, dir.file("missing/band.png")});
    EXPECT_FALSE(done);
    EXPECT_NE(done.message().find("missing/band.png"), std::string::npos) << done.message();
    // Nothing half-written is left behind: the folder holds the one picture that was written.
    std::vector<std::string> left;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"band.png"});
}

}  // namespace
