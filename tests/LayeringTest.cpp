// The module layering: every quoted include of engine/, game/ and app/ must be allowed by the
// table in README's folder section, so the arrows between modules point one way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using Table = std::map<std::string, std::set<std::string>>;

// Checks the source tree's includes against the module table kept in README.md. readTable turns
// the table's rows into a map from a module to the modules it may include, and violations walks
// engine/, game/ and app/, names the module of each file and of each include target with moduleOf,
// and returns one line of text per breach. The first test runs this on the real tree, the second
// on a tiny tree in a temporary folder where the breaches are known.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The module a path belongs to: "engine/render", "game/modes", "game" or "app".
std::string moduleOf(const std::string& path) {
    auto first = path.find('/');
    if (first == std::string::npos) return path;
    std::string top = path.substr(0, first);
    // Decided before the second slash is looked for, so app/ is one module at any depth, while
    // "game/voice/MicInput.h" gives "game/voice".
    if (top == "app") return "app";
    auto second = path.find('/', first + 1);
    if (second == std::string::npos) return top;  // a file right under game/
    return path.substr(0, second);
}

// The rows of the "| module | may include |" table; `engine/*` is expanded to every engine
// module that has a row, but for engine/app and engine/testing.
Table readTable(const std::string& readme) {
    Table table;
    std::istringstream in(readme);
    std::string line;
    bool inTable = false;
    // A name is lower-case letters, slashes and stars between backquotes; one with a digit, a
    // hyphen or an underscore would not be seen as a module.
    std::regex name("`([a-z/*]+)`");
    while (std::getline(in, line)) {
        if (line.rfind("| module | may include |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // The table ends at the first line that does not begin with a bar, so later tables in the
        // README are not read as rows.
        if (line.empty() || line[0] != '|') break;
        if (line.rfind("|---", 0) == 0) continue;
        auto bar = line.find('|', 1);
        std::smatch m;
        std::string left = line.substr(1, bar - 1);
        if (!std::regex_search(left, m, name)) continue;
        // Indexing creates the row even when the right cell is empty. A module that may include
        // nothing thus still has a row, which violations reports differently from a module with
        // none.
        std::set<std::string>& allowed = table[m[1]];
        std::string right = line.substr(bar + 1);
        for (auto it = std::sregex_iterator(right.begin(), right.end(), name); it != std::sregex_iterator();
             ++it)
            allowed.insert((*it)[1]);
    }
    // The wildcard is expanded after the last row is read, because a row that uses it may stand
    // above the engine rows it covers.
    std::set<std::string> engineModules;
    for (auto& [module, _] : table)
        if (module.rfind("engine/", 0) == 0 && module != "engine/app" && module != "engine/testing")
            engineModules.insert(module);
    for (auto& [_, allowed] : table)
        if (allowed.erase("engine/*")) allowed.insert(engineModules.begin(), engineModules.end());
    return table;
}

// Every include that breaks the table, as "file: #include \"…\" (module X may not include Y)".
std::vector<std::string> violations(const fs::path& root, const Table& table) {
    std::vector<std::string> out;
    // Group 1 is the opening bracket or quote, group 2 the target. Only white space may come
    // before the #, so an include behind // does not match.
    std::regex include(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    std::regex foreign(R"(^(SDL|box2d/|sqlite3))");
    for (const char* top : {"engine", "game", "app"}) {
        // A top folder that does not exist is skipped, which lets the small tree of the second
        // test do without app/.
        if (!fs::is_directory(root / top)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root / top)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::string file = fs::relative(entry.path(), root).generic_string();
            std::string from = moduleOf(file);
            // A missing row is not an error yet: it counts only once the file includes something
            // from another module.
            auto row = table.find(from);
            std::istringstream in(readAll(entry.path()));
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                std::string target = m[2];
                if (m[1] == "<") {
                    // Angle includes are checked for game files alone, against the names in
                    // foreign; from engine/ or app/ they pass.
                    if (from.rfind("game", 0) == 0 && std::regex_search(target, foreign))
                        out.push_back(file + ": #include <" + target + "> (the game sees only the engine's types)");
                    continue;
                }
                if (target.find('/') == std::string::npos) continue;  // a file beside it
                std::string to = moduleOf(target);
                // A module may include itself without the table saying so.
                if (to == from || to == "tests") continue;
                if (row == table.end()) {
                    out.push_back(file + ": #include \"" + target + "\" (module " + from +
                                  " has no row in the table)");
                } else if (!row->second.count(to)) {
                    out.push_back(file + ": #include \"" + target + "\" (module " + from +
                                  " may not include " + to + ")");
                }
            }
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

TEST(LayeringTest, EveryIncludeOfTheTreeIsAllowedByTheReadmeTable) {
    fs::path root = VOX_SOURCE_DIR;
    Table table = readTable(readAll(root / "README.md"));
    // With an empty table every include across modules would be reported, so a README whose table
    // was not found stops here with one plain message.
    ASSERT_TRUE(table.count("engine/runtime") && table.count("game/modes") && table.count("app"))
        << "README.md has no module table";
    auto bad = violations(root, table);
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

TEST(LayeringTest, AnIncludeThatRunsBackUpIsNamedWithItsFile) {
    voxtest::TempFolder dir;
    fs::path root = dir.path();
    fs::create_directories(root / "engine/core");
    fs::create_directories(root / "engine/runtime");
    fs::create_directories(root / "game/shell");
    std::ofstream(root / "engine/core/Object.cpp") << "#include \"engine/core/Object.h\"\n"
                                                    << "  #include \"engine/runtime/Engine.h\"\n";
    std::ofstream(root / "engine/runtime/Engine.cpp") << "#include \"engine/core/Object.h\"\n";
    std::ofstream(root / "game/shell/Menu.cpp") << "#include <SDL.h>\n#include \"engine/app/App.h\"\n";
    Table table = readTable(
        "| module | may include |\n|---|---|\n| `engine/core` | |\n"
        "| `engine/runtime` | `engine/core` |\n| `game/shell` | `engine/*` |\n\n");
    auto bad = violations(root, table);
    // The order in which a folder is walked is unspecified, so the lines are sorted before they
    // are compared by index. For Menu.cpp the quote sorts before the angle bracket, which puts
    // App.h ahead of SDL.h.
    std::sort(bad.begin(), bad.end());
    ASSERT_EQ(bad.size(), 3u) << joined(bad);
    EXPECT_EQ(bad[0], "engine/core/Object.cpp: #include \"engine/runtime/Engine.h\" (module engine/core "
                      "may not include engine/runtime)");
    EXPECT_EQ(bad[1], "game/shell/Menu.cpp: #include \"engine/app/App.h\" (module game/shell may not "
                      "include engine/app)");
    EXPECT_EQ(bad[2], "game/shell/Menu.cpp: #include <SDL.h> (the game sees only the engine's types)");
}

}  // namespace
