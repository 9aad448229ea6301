// The text preference file's line: the exact format, escaping, and lines that are not quite
// what the game writes.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "game/shell/PrefsFormat.h"

using namespace game;

namespace {

// Counts the notes of one level, adding each comparison as 0 or 1, so that errors and warnings can
// be checked apart.
int count(const PrefsParse& p, vox::LogLevel level) {
    int n = 0;
    for (auto& note : p.notes) n += note.level == level;
    return n;
}

// Entries keep the order of the table: Score comes before Mute in the last case, so they are not
// sorted by key. The separator stands only between entries, never after the last, and an empty
// table gives an empty line.
TEST(PrefsFormatTest, WritesTheExampleByteForByte) {
    std::vector<PrefsEntry> table = {{"Mute", PrefsValue::ofFlag(true)},
                                     {"ScoreS", PrefsValue::ofInt(37)}};
    EXPECT_EQ(PrefsFormat::serialize(table),
              "Mute : True : System.Boolean ; ScoreS : 37 : System.Int32");
    EXPECT_EQ(PrefsFormat::serialize({}), "");
    EXPECT_EQ(PrefsFormat::serialize(
                  {{"Score", PrefsValue::ofInt(-5)}, {"Mute", PrefsValue::ofFlag(false)}}),
              "Score : -5 : System.Int32 ; Mute : False : System.Boolean");
}

TEST(PrefsFormatTest, ReadsTheSingleEntryFile) {
    PrefsParse p = PrefsFormat::parse("Mute : True : System.Boolean");
    ASSERT_EQ(p.entries.size(), 1u);
    EXPECT_EQ(p.entries[0].key, "Mute");
    EXPECT_EQ(p.entries[0].value, PrefsValue::ofFlag(true));
    EXPECT_TRUE(p.notes.empty());
}

// Each text serves as a key and as a value, because both are escaped. The second entry shows that
// the first one ended where it should; the "k" before its key keeps the two keys different, as a
// repeated key would be merged into one entry.
TEST(PrefsFormatTest, EscapedTextComesBackUnchanged) {
    const char* texts[] = {"a:b", "a;b",         "\\:",     "\\;",          " : ",
                           " ; ", "x \\: y ; z", "\\",      "ends with \\", ":;:;",
                           "",    "Рекорд: 12",  "\\\\::;;"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        std::vector<PrefsEntry> table = {{t, PrefsValue::ofString(t)},
                                         {std::string("k") + t, PrefsValue::ofInt(1)}};
        std::string line = PrefsFormat::serialize(table);
        PrefsParse p = PrefsFormat::parse(line);
        ASSERT_EQ(p.entries.size(), 2u) << line;
        EXPECT_EQ(p.entries[0].key, t);
        EXPECT_EQ(p.entries[0].value.text, t);
        EXPECT_EQ(p.entries[1].key, std::string("k") + t);
        EXPECT_TRUE(p.notes.empty());
    }
    EXPECT_EQ(PrefsFormat::escape("a:b;c"), "a\\:b\\;c");
}

TEST(PrefsFormatTest, ABackslashColonInTheFileReadsAsAColon) {
    PrefsParse p = PrefsFormat::parse(
        "Greeting : Hi\\: there\\; you : System.String ; a\\:b : 1 : System.Int32");
    // Escaped separators do not split: the line still has two entries, and the backslashes are
    // gone from both the value and the key.
    ASSERT_EQ(p.entries.size(), 2u);
    EXPECT_EQ(p.entries[0].value.text, "Hi: there; you");
    EXPECT_EQ(p.entries[1].key, "a:b");
}

// Covers both ends of the int range, blanks and a plus sign around a number, flags in any letter
// case, and an empty string between two separators. The NaN row passes only if PrefsValue's
// equality takes two NaNs as equal, which a plain float comparison does not.
TEST(PrefsFormatTest, ReadsEveryTypeItWrites) {
    struct Case {
        const char* line;
        PrefsValue want;
    } cases[] = {
        {"k : 2147483647 : System.Int32", PrefsValue::ofInt(INT_MAX)},
        {"k : -2147483648 : System.Int32", PrefsValue::ofInt(INT_MIN)},
        {"k :  +7  : System.Int32", PrefsValue::ofInt(7)},
        {"k : true : System.Boolean", PrefsValue::ofFlag(true)},
        {"k : FALSE : System.Boolean", PrefsValue::ofFlag(false)},
        {"k : tRuE : System.Boolean", PrefsValue::ofFlag(true)},
        {"k : 0.5 : System.Single", PrefsValue::ofFloat(0.5f)},
        {"k : -1E-05 : System.Single", PrefsValue::ofFloat(-1e-5f)},
        {"k : Infinity : System.Single",
         PrefsValue::ofFloat(std::numeric_limits<float>::infinity())},
        {"k : -Infinity : System.Single",
         PrefsValue::ofFloat(-std::numeric_limits<float>::infinity())},
        {"k : NaN : System.Single", PrefsValue::ofFloat(std::numeric_limits<float>::quiet_NaN())},
        {"k :  : System.String", PrefsValue::ofString("")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        PrefsParse p = PrefsFormat::parse(c.line);
        ASSERT_EQ(p.entries.size(), 1u);
        EXPECT_EQ(p.entries[0].value, c.want);
    }
    // Floats are written so that they read back as the very same float.
    for (float f : {0.1f, 1.0f / 3, FLT_MAX, FLT_MIN, -0.0f, 123456.79f, FLT_TRUE_MIN}) {
        // A float can need nine significant digits to come back exactly, so a shorter format would
        // fail here on values such as 123456.79f. The list also holds the largest float and the
        // smallest one above zero.
        PrefsParse p = PrefsFormat::parse(PrefsFormat::serialize({{"f", PrefsValue::ofFloat(f)}}));
        ASSERT_EQ(p.entries.size(), 1u) << f;
        EXPECT_EQ(p.entries[0].value, PrefsValue::ofFloat(f)) << f;
    }
}

TEST(PrefsFormatTest, AnUnsupportedTypeIsAnErrorAndTheOthersStillLoad) {
    PrefsParse p = PrefsFormat::parse(
        "Mute : True : System.Boolean ; Speed : 2.5 : System.Double ; ScoreS : 9 : System.Int32");
    // The entry of unknown type keeps its place among the others instead of being dropped, which
    // lets the table be written back whole.
    ASSERT_EQ(p.entries.size(), 3u);
    EXPECT_EQ(p.entries[0].value, PrefsValue::ofFlag(true));
    EXPECT_EQ(p.entries[1].value.type, PrefsType::Unsupported);
    EXPECT_EQ(p.entries[2].value, PrefsValue::ofInt(9));
    // This has to stop the test on failure, since the next line reads the first note.
    ASSERT_EQ(count(p, vox::LogLevel::Error), 1);
    EXPECT_EQ(p.notes[0].text, "Unsupported type: System.Double");
    // Kept as read, so that a flush does not lose what a later build may understand.
    EXPECT_EQ(
        PrefsFormat::serialize(p.entries),
        "Mute : True : System.Boolean ; Speed : 2.5 : System.Double ; ScoreS : 9 : System.Int32");
}

// Each bad entry costs one warning and leaves its neighbours alone: "12x" and "yes" give two
// warnings, and c still loads. An entry with too few parts is dropped, while one with a fourth
// part is kept. 2147483648 is one above the largest int, so it is refused and not wrapped. Without
// blanks around it a colon is no separator, so "a:1:System.Int32" yields no entry.
TEST(PrefsFormatTest, OddLinesLoadWhatTheyCanWithAWarning) {
    struct Case {
        const char* what;
        const char* line;
        std::vector<std::string> keys;
        int warnings;
    } cases[] = {
        {"an entry of two parts", "Mute : True ; ScoreS : 3 : System.Int32", {"ScoreS"}, 1},
        {"an entry of one part", "Mute ; ScoreS : 3 : System.Int32", {"ScoreS"}, 1},
        {"an empty entry between two",
         "a : 1 : System.Int32 ;  ; b : 2 : System.Int32",
         {"a", "b"},
         1},
        {"four parts", "Mute : True : System.Boolean : extra", {"Mute"}, 1},
        {"a repeated key",
         "a : 1 : System.Int32 ; b : 2 : System.Int32 ; a : 3 : System.Int32",
         {"a", "b"},
         1},
        {"a number that is not one",
         "a : 12x : System.Int32 ; b : yes : System.Boolean ; c : 1 : System.Int32",
         {"c"},
         2},
        {"an int out of range", "a : 2147483648 : System.Int32", {}, 1},
        {"separators without blanks", "a:1:System.Int32", {}, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrefsParse p = PrefsFormat::parse(c.line);
        std::vector<std::string> keys;
        for (auto& e : p.entries) keys.push_back(e.key);
        // Keys are compared in order, so a repeated key must stay at its first position: a, b and
        // not b, a.
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(count(p, vox::LogLevel::Warning), c.warnings);
    }
    // The later of two values for one key wins, in the place of the first.
    PrefsParse dup =
        PrefsFormat::parse("a : 1 : System.Int32 ; b : 2 : System.Int32 ; a : 3 : System.Int32");
    // The repeated key changes the value held at index 0 from 1 to 3 and adds no third entry.
    EXPECT_EQ(dup.entries[0].value, PrefsValue::ofInt(3));
    EXPECT_TRUE(PrefsFormat::parse("").entries.empty());
}

// The cut comes at the first line feed, and a carriage return just before it goes too. Text
// without a line break is returned whole. A leading line break gives an empty line; the second
// line is not used in its place.
TEST(PrefsFormatTest, OnlyTheFirstLineCounts) {
    EXPECT_EQ(PrefsFormat::firstLine("a : 1 : System.Int32\nb : 2 : System.Int32"),
              "a : 1 : System.Int32");
    EXPECT_EQ(PrefsFormat::firstLine("a : 1 : System.Int32\r\nb"), "a : 1 : System.Int32");
    EXPECT_EQ(PrefsFormat::firstLine("a : 1 : System.Int32"), "a : 1 : System.Int32");
    EXPECT_EQ(PrefsFormat::firstLine("\nsecond"), "");
}

}  // namespace
