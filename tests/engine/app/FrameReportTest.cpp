// --frame-report: each visit of a scene with its frames' figures, written as JSON at the end of
// the run, from the real program in a window (the dummy video driver) and headless alike.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/FrameReport.h"
#include "tests/support/TempFolder.h"

namespace vox {
namespace {

TEST(FrameReport, OneEntryPerVisitWithItsFigures) {
    FrameReport r;
    // The menu, a mode, the menu again: three visits in the order shown.
    double at = 0;
    for (double ms : {30.0, 2.0, 4.0, 3.0}) r.add("Menu", ms, at > 0 ? 16 : 0, at), at += 0.016;
    // The game's frames say how much of the screen they painted: the whole of it first.
    for (int i = 0; i < 100; ++i)
        r.add("Game", i == 50 ? 45.0 : 5.0, 20, at, i == 0 ? 1.5 : 0.25), at += 0.02;
    r.add("Menu", 1.0, 16, at);
    auto j = nlohmann::json::parse(r.json());
    EXPECT_EQ(j["frames"], 105);
    ASSERT_EQ(j["scenes"].size(), 3u);
    const auto& menu = j["scenes"][0];
    EXPECT_EQ(menu["scene"], "Menu");
    EXPECT_EQ(menu["frames"], 4);
    EXPECT_DOUBLE_EQ(menu["firstMs"].get<double>(), 30);
    EXPECT_DOUBLE_EQ(menu["medianMs"].get<double>(), 4);
    EXPECT_DOUBLE_EQ(menu["worstMs"].get<double>(), 30);
    EXPECT_EQ(menu["over20ms"], 1);
    EXPECT_EQ(menu["frameMs"].size(), 4u);
    const auto& game = j["scenes"][1];
    EXPECT_EQ(game["scene"], "Game");
    EXPECT_NEAR(game["startS"].get<double>(), 0.064, 1e-9);
    EXPECT_DOUBLE_EQ(game["medianMs"].get<double>(), 5);
    EXPECT_DOUBLE_EQ(game["p99Ms"].get<double>(), 45);
    EXPECT_DOUBLE_EQ(game["worstMs"].get<double>(), 45);
    EXPECT_EQ(game["over20ms"], 1);
    EXPECT_DOUBLE_EQ(game["fps"].get<double>(), 50);
    EXPECT_DOUBLE_EQ(game["paintedScreens"]["median"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(game["paintedScreens"]["worst"].get<double>(), 1.5);
    EXPECT_FALSE(menu.contains("paintedScreens"));
    EXPECT_EQ(j["scenes"][2]["scene"], "Menu");
}

TEST(FrameReport, AWindowsLongFramesSayWhereTheirTimeWent) {
    FrameReport r;
    FrameReport::Phases quick{2, 1, false}, slowDraw{20, 4, false}, slowLogic{3, 2, true};
    r.add("Skate", 5, 0, 0, 0.5, &quick);
    r.add("Skate", 30, 16, 0.016, 1.0, &slowDraw);
    r.add("Skate", 6, 16, 0.032, 0.5, &quick);
    r.add("Skate", 45, 16, 0.048, 0.5, &slowLogic);
    r.add("Menu", 25, 16, 0.064);  // headless frames have no phases
    auto j = nlohmann::json::parse(r.json());
    const auto& slow = j["scenes"][0]["longFrames"];
    ASSERT_EQ(slow.size(), 2u);
    EXPECT_EQ(slow[0]["frame"], 1);
    EXPECT_DOUBLE_EQ(slow[0]["ms"].get<double>(), 30);
    EXPECT_DOUBLE_EQ(slow[0]["logicMs"].get<double>(), 6);
    EXPECT_DOUBLE_EQ(slow[0]["drawMs"].get<double>(), 20);
    EXPECT_DOUBLE_EQ(slow[0]["presentMs"].get<double>(), 4);
    EXPECT_FALSE(slow[0]["held"].get<bool>());
    EXPECT_EQ(slow[1]["frame"], 3);
    EXPECT_DOUBLE_EQ(slow[1]["logicMs"].get<double>(), 40);
    EXPECT_TRUE(slow[1]["held"].get<bool>());
    EXPECT_FALSE(j["scenes"][1].contains("longFrames"));
}

TEST(FrameReport, SaysWhyItCouldNotBeWritten) {
    FrameReport r;
    r.add("Menu", 1, 0, 0);
    Status written = r.write("/nonexistent-folder/report.json");
    EXPECT_FALSE(written);
    EXPECT_NE(written.message().find("/nonexistent-folder/report.json"), std::string::npos);
}

std::string shellQuoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The program's report of a short run of the menu.
nlohmann::json reportOf(const std::string& mode, const std::string& folder) {
    std::string file = folder + "/report-" + (mode.empty() ? "window" : "headless") + ".json";
    std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + shellQuoted(VOX_APP_PATH) + " " +
                      mode + " --scene Menu --frames 40 --data-dir " + shellQuoted(folder + "/data") +
                      " --frame-report " + shellQuoted(file) + " > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << "no report at " << file;
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

TEST(FrameReport, TheProgramWritesItInAWindowAndHeadless) {
    voxtest::TempFolder dir;
    for (std::string mode : {"", "--headless"}) {
        nlohmann::json j = reportOf(mode, dir.path());
        ASSERT_TRUE(j.is_object()) << mode;
        ASSERT_EQ(j["scenes"].size(), 1u) << mode;
        const auto& menu = j["scenes"][0];
        EXPECT_EQ(menu["scene"], "Menu");
        EXPECT_EQ(menu["frames"], 40);
        EXPECT_EQ(menu["frameMs"].size(), 40u);
        EXPECT_GT(menu["worstMs"].get<double>(), 0);
        // A window's frames run at a measured pace; headless ones at a fixed one.
        // A window's frames say how much of it they painted: the whole of it at least once.
        if (mode.empty()) {
            EXPECT_GT(menu["fps"].get<double>(), 0);
            EXPECT_GE(menu["paintedScreens"]["worst"].get<double>(), 1);
        } else {
            EXPECT_EQ(menu["fps"].get<double>(), 0);
        }
        EXPECT_GT(j["peakMemoryMiB"].get<double>(), 0);
    }
}

TEST(FrameReport, AReportThatCannotBeWrittenFailsTheRun) {
    voxtest::TempFolder dir;
    std::string cmd = "SDL_AUDIODRIVER=dummy " + shellQuoted(VOX_APP_PATH) +
                      " --headless --scene Menu --frames 2 --data-dir " +
                      shellQuoted(dir.path() + "/data") +
                      " --frame-report /nonexistent-folder/r.json > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

}  // namespace
}  // namespace vox
