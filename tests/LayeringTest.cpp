// The module layering: every include of the tree, quoted or in angle brackets, must be allowed by
// the module table of cmake/modules.txt (the table the build gives each module's include root
// from, and README shows), so the arrows between modules point one way. The game includes only
// the engine's public headers (engine/surface.txt).
#include <gtest/gtest.h>

#include <algorithm>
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

// The folders whose files are checked, and the only ones an include can name.
const std::vector<std::string> kTops = {"engine", "game", "app", "protocol", "server", "tests", "bench", "fuzz"};

// A file that cannot be opened reads as an empty string, with no error. The tests that need a
// file's content therefore check for rows they know to be there.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The module a path belongs to: the longest module of the table whose folder holds it
// ("game/modes/jump", "server/console", "game" for a file right under game/), else its top folder.
std::string moduleOf(const std::string& path, const Table& table) {
    std::string best;
    // The slash added to the module's name makes the match end at a folder: "game/modes/jump"
    // holds "game/modes/jump/A.h" but not "game/modes/jumper/A.h". With rows for both "game" and
    // "game/modes/jump", the longer one wins.
    for (auto& [module, _] : table)
        if (path.rfind(module + "/", 0) == 0 && module.size() > best.size()) best = module;
    if (!best.empty()) return best;
    return path.substr(0, path.find('/'));
}

// `engine/*` is every engine module that has a row, but for engine/app and engine/testing.
void expandEngineStar(Table& table) {
    // The names are gathered before any row is changed, so the result does not depend on the order
    // of the rows. Only modules with a row of their own are found, so this must run after the
    // whole table is read.
    std::set<std::string> engineModules;
    for (auto& [module, _] : table)
        if (module.rfind("engine/", 0) == 0 && module != "engine/app" && module != "engine/testing")
            engineModules.insert(module);
    // erase returns how many entries it removed, so only rows that held the star are widened, and
    // the star itself is gone afterwards. An engine row with the star also gains its own name,
    // which does no harm because a module may include itself anyway.
    for (auto& [_, allowed] : table)
        if (allowed.erase("engine/*")) allowed.insert(engineModules.begin(), engineModules.end());
}

// The rows of cmake/modules.txt: "module: allowed modules", '#' starts a comment line.
Table readModules(const std::string& text) {
    Table table;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Indexing creates the row even when nothing follows the colon. "engine/core:" thus
        // becomes a module that may include no other, which differs from a module without a row. A
        // module listed twice gets the union of both lines.
        std::set<std::string>& allowed = table[line.substr(0, colon)];
        std::istringstream rest(line.substr(colon + 1));
        // Names are split at white space only, so a comma would become part of a name.
        for (std::string name; rest >> name;) allowed.insert(name);
    }
    expandEngineStar(table);
    return table;
}

// The rows of README's "| module | may include |" table.
Table readReadmeTable(const std::string& readme) {
    Table table;
    std::istringstream in(readme);
    std::string line;
    bool inTable = false;
    // Only names in backquotes count, made of lower-case letters, '/' and '*', so prose in a cell
    // is passed over. A module with a digit or an underscore in its name would need a wider
    // pattern here.
    std::regex name("`([a-z/*]+)`");
    while (std::getline(in, line)) {
        if (line.rfind("| module | may include |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // The first line that is not a table row ends the reading, so later tables in the README
        // are not mixed in.
        if (line.empty() || line[0] != '|') break;
        if (line.rfind("|---", 0) == 0) continue;
        auto bar = line.find('|', 1);
        std::smatch m;
        std::string left = line.substr(1, bar - 1);
        if (!std::regex_search(left, m, name)) continue;
        std::set<std::string>& allowed = table[m[1]];
        // This needs to be a named string: the regex iterators below point into it while they run.
        std::string right = line.substr(bar + 1);
        for (auto it = std::sregex_iterator(right.begin(), right.end(), name); it != std::sregex_iterator();
             ++it)
            allowed.insert((*it)[1]);
    }
    // The same expansion as for modules.txt, so a star in one table equals the written-out list in
    // the other.
    expandEngineStar(table);
    return table;
}

// The engine headers of engine/surface.txt, one a line.
std::set<std::string> readSurface(const std::string& text) {
    std::set<std::string> surface;
    std::istringstream in(text);
    std::string line;
    // Lines are kept exactly as written, so an entry must match the path in an #include character
    // for character.
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') surface.insert(line);
    return surface;
}

// Every include that breaks the table, as "file: #include \"…\" (module X may not include Y)".
std::vector<std::string> violations(const fs::path& root, const Table& table,
                                    const std::set<std::string>& surface) {
    std::vector<std::string> out;
    // Group 1 is the opening mark and group 2 the path. The pattern is anchored to the start of
    // the line, so spaces before or after '#' are fine, but an include behind "//" is not matched.
    std::regex include(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    std::regex foreign(R"(^(SDL|box2d/|sqlite3))");
    for (const std::string& top : kTops) {
        // A top folder that does not exist is skipped, which lets the test below use a small tree
        // with only three of them.
        if (!fs::is_directory(root / top)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root / top)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp")) continue;
            // generic_string gives forward slashes on every platform, the form that the table,
            // moduleOf and the messages use.
            std::string file = fs::relative(entry.path(), root).generic_string();
            std::string from = moduleOf(file, table);
            // The slash in the prefix keeps a folder that merely starts with "game" from counting
            // as the game.
            bool inGame = from == "game" || from.rfind("game/", 0) == 0;
            auto row = table.find(from);
            std::istringstream in(readAll(entry.path()));
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                std::string target = m[2];
                std::string open = m[1], close = open == "<" ? ">" : "\"";
                std::string shown = file + ": #include " + open + target + close;
                auto slash = target.find('/');
                // An include is the tree's own only if its first folder is one of kTops:
                // "engine/core/Object.h" is, while "gtest/gtest.h" and a bare "Helper.h" are not.
                bool ours = slash != std::string::npos &&
                            std::count(kTops.begin(), kTops.end(), target.substr(0, slash));
                if (!ours) {
                    if (open == "<" && inGame && std::regex_search(target, foreign))
                        out.push_back(shown + " (the game sees only the engine's types)");
                    continue;  // a library's header, or a file beside it
                }
                std::string to = moduleOf(target, table);
                // A module's includes of itself pass before the row is looked at, so they need no
                // entry in the table.
                if (to == from) continue;
                // The checks form one chain, so an include yields one message at most. The surface
                // list is asked last: when game/shell includes engine/app/App.h, the table already
                // forbids it and the message names the modules, not surface.txt.
                if (row == table.end()) {
                    out.push_back(shown + " (module " + from + " has no row in the table)");
                } else if (!row->second.count(to)) {
                    out.push_back(shown + " (module " + from + " may not include " + to + ")");
                } else if (inGame && to.rfind("engine/", 0) == 0 && !surface.count(target)) {
                    out.push_back(shown + " (not a public engine header: engine/surface.txt)");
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

TEST(LayeringTest, EveryIncludeOfTheTreeIsAllowedByTheModuleTable) {
    fs::path root = VOX_SOURCE_DIR;
    Table table = readModules(readAll(root / "cmake/modules.txt"));
    // Rows known to exist are checked first, so a missing or unreadable table stops here with one
    // clear message instead of a violation for nearly every include.
    ASSERT_TRUE(table.count("engine/runtime") && table.count("game/modes/jump") && table.count("app") &&
                table.count("tests"))
        << "cmake/modules.txt has no module table";
    std::set<std::string> surface = readSurface(readAll(root / "engine/surface.txt"));
    ASSERT_TRUE(surface.count("engine/core/Object.h")) << "engine/surface.txt lists no headers";
    auto bad = violations(root, table, surface);
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

TEST(LayeringTest, ReadmeShowsTheTableTheBuildUses) {
    fs::path root = VOX_SOURCE_DIR;
    // Both sides are maps of sets, so the order of rows and of names within a row may differ; a
    // missing or extra name may not.
    EXPECT_EQ(readReadmeTable(readAll(root / "README.md")), readModules(readAll(root / "cmake/modules.txt")))
        << "README's module table and cmake/modules.txt differ";
}

TEST(LayeringTest, EveryPublicHeaderIsThere) {
    fs::path root = VOX_SOURCE_DIR;
    // Catches a header that was moved or deleted while its line in surface.txt stayed behind.
    for (const std::string& header : readSurface(readAll(root / "engine/surface.txt")))
        EXPECT_TRUE(fs::is_regular_file(root / header)) << "engine/surface.txt: " << header;
}

TEST(LayeringTest, AnIncludeAcrossALineIsNamedWithItsFile) {
    voxtest::TempFolder dir;
    fs::path root = dir.path();
    for (const char* folder : {"engine/core", "engine/runtime", "engine/app", "game/shell",
                               "game/modes/football", "tests/support"})
        fs::create_directories(root / folder);
    // The first include stays inside engine/core and is fine. The other three each break the empty
    // row of engine/core, once with leading spaces and once in angle brackets, to show that
    // neither form slips past.
    std::ofstream(root / "engine/core/Object.cpp") << "#include \"engine/core/Object.h\"\n"
                                                    << "  #include \"engine/runtime/Engine.h\"\n"
                                                    << "#include <engine/runtime/Engine.h>\n"
                                                    << "#include \"tests/support/TempFolder.h\"\n";
    // Inside.h is not on the surface list, yet this file yields no violation: the list binds the
    // game, not the engine's own modules or the tests.
    std::ofstream(root / "engine/runtime/Engine.cpp") << "#include \"engine/core/Object.h\"\n"
                                                      << "#include \"engine/core/Inside.h\"\n";
    std::ofstream(root / "game/shell/Menu.cpp") << "#include <SDL.h>\n#include <engine/app/App.h>\n"
                                                << "#include \"engine/core/Object.h\"\n"
                                                << "#include \"engine/core/Inside.h\"\n"
                                                << "#include <game/modes/football/Ball.h>\n";
    // The skate folder is never created. The target's module comes from the include's text and the
    // table alone, so the violation is found all the same.
    std::ofstream(root / "game/modes/football/Ball.cpp") << "#include \"game/modes/skate/Board.h\"\n"
                                                         << "#include \"game/shell/Menu.h\"\n";
    std::ofstream(root / "tests/support/Helper.h") << "#include \"engine/core/Inside.h\"\n";
    // The star here becomes engine/core and engine/runtime. The tests row has to name engine/app
    // separately, and game/shell, which does not, may not include it.
    Table table = readModules(
        "# a table\nengine/core:\nengine/runtime: engine/core\nengine/app: engine/*\n"
        "game/shell: engine/*\ngame/modes/football: engine/* game/shell\n"
        "game/modes/skate: engine/* game/shell\ntests: engine/* engine/app game/shell\n");
    auto bad = violations(root, table, {"engine/core/Object.h"});
    // Directory iteration has no fixed order, so the results are sorted. The expected list below
    // must be in byte order too: a quote sorts before '<', which puts quoted includes ahead of
    // those in angle brackets for the same file.
    std::sort(bad.begin(), bad.end());
    std::vector<std::string> want = {
        "engine/core/Object.cpp: #include \"engine/runtime/Engine.h\" (module engine/core may not include "
        "engine/runtime)",
        "engine/core/Object.cpp: #include \"tests/support/TempFolder.h\" (module engine/core may not "
        "include tests)",
        "engine/core/Object.cpp: #include <engine/runtime/Engine.h> (module engine/core may not include "
        "engine/runtime)",
        "game/modes/football/Ball.cpp: #include \"game/modes/skate/Board.h\" (module game/modes/football "
        "may not include game/modes/skate)",
        "game/shell/Menu.cpp: #include \"engine/core/Inside.h\" (not a public engine header: "
        "engine/surface.txt)",
        "game/shell/Menu.cpp: #include <SDL.h> (the game sees only the engine's types)",
        "game/shell/Menu.cpp: #include <engine/app/App.h> (module game/shell may not include engine/app)",
        "game/shell/Menu.cpp: #include <game/modes/football/Ball.h> (module game/shell may not include "
        "game/modes/football)",
    };
    EXPECT_EQ(bad, want) << joined(bad);
}

}  // namespace
