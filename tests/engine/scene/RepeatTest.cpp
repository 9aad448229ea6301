// Repeat entries of scene files, written out: copies numbered and filled from the catalogue,
// placed on a grid, changed one by one, and faults pointed at in the file's own text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Repeat.h"

using nlohmann::json;

namespace {

// The entries are picked to be told apart: the two skins differ in every field, so a choice by
// "price" or "look" lands on one of them, and "boxes" has a single entry, so "/boxes/0/rewards" is
// a list while "/boxes/1/rewards" leads nowhere.
const json kCatalogue = json::parse(R"({
  "skins": [{"name": "Ann", "look": "skin_1", "price": 0},
            {"name": "Bob", "look": "skin_2", "price": 222}],
  "boxes": [{"rewards": [{"coins": 60}, {"coins": 100}]}]
})");

// Parses the text, writes out its repeats against kCatalogue and returns the result, or a null
// value on failure. The path is only a label for errors, since the text comes from memory.
json expand(const std::string& text, vox::LoadError* errOut = nullptr) {
    vox::JsonDoc out = vox::expandRepeats(std::make_shared<const json>(json::parse(text)),
                                          &kCatalogue, "content/scenes/X.json");
    // Written on success as well, as an empty error, so the caller can print it whichever way the
    // call went.
    if (errOut) *errOut = out ? vox::LoadError{} : out.error();
    return out ? **out : json();
}

using vox::LoadError;

// Both sides are compared as parsed JSON, so spacing and the order of keys do not count, but the
// order of list entries does.
TEST(Repeat, WritesOutCopiesAsIfWrittenByHand) {
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    // The grid fills a row before the next: with 2 columns, copy 3 is column 0 of row 1, so it
    // sits at 3 + 0 * 150 = 3 and -4 + 1 * -196 = -200. "{=price}" keeps the number 222, where
    // "{price}" writes the text "222". In the kinds case "skin_2" first gives copy 2 its "Buy"
    // child, then "each" adds the text to that same child instead of a second one.
    const Case cases[] = {
        {"numbered copies",
         R"([{"repeat": 3, "copy": {"name": "Slot{n}", "id": "slot{n}"}}, {"name": "End"}])",
         R"([{"name": "Slot1", "id": "slot1"}, {"name": "Slot2", "id": "slot2"},
             {"name": "Slot3", "id": "slot3"}, {"name": "End"}])"},
        {"one copy per catalogue entry, its fields filled in as text, or as they are",
         R"([{"repeat": "skins", "copy": {"text": "{name}", "sprite": "{look}_back", "price": "{=price}", "label": "{price}"}}])",
         R"([{"text": "Ann", "sprite": "skin_1_back", "price": 0, "label": "0"},
             {"text": "Bob", "sprite": "skin_2_back", "price": 222, "label": "222"}])"},
        {"the entries chosen, by their number, and a list inside the catalogue",
         R"([{"repeat": "skins", "where": {"price": 222}, "copy": "@skin{n}"},
             {"repeat": "/boxes/0/rewards", "copy": {"coins": "{=coins}"}}])",
         R"(["@skin2", {"coins": 60}, {"coins": 100}])"},
        {"a family of fields",
         R"({"type": "T", "Lock{n}": {"repeat": "skins", "copy": "@lock{n}"}, "Buy": "@b"})",
         R"({"type": "T", "Lock1": "@lock1", "Lock2": "@lock2", "Buy": "@b"})"},
        {"a grid, row after row",
         R"([{"repeat": 3, "grid": {"columns": 2, "at": [3, -4], "step": [150, -196]}, "copy": {"name": "S{n}"}}])",
         R"([{"name": "S1", "position": [3, -4]}, {"name": "S2", "position": [153, -4]},
             {"name": "S3", "position": [3, -200]}])"},
        {"changes to one copy: children by name, components by type, the rest key by key",
         R"([{"repeat": 2, "copy": {"name": "T{n}", "rect": {"size": [1, 1]},
               "components": [{"type": "Button", "op": "Go{n}"}],
               "children": [{"name": "Label", "text": "x{n}"}]},
              "each": {"2": {"rect": {"pivot": [0, 0]}, "components": [{"type": "Button", "op": "Buy"}],
                             "children": [{"name": "Label", "text": "y"}, {"name": "Price", "text": "{n}"}]}}}])",
         R"([{"name": "T1", "rect": {"size": [1, 1]}, "components": [{"type": "Button", "op": "Go1"}],
              "children": [{"name": "Label", "text": "x1"}]},
             {"name": "T2", "rect": {"size": [1, 1], "pivot": [0, 0]},
              "components": [{"type": "Button", "op": "Buy"}],
              "children": [{"name": "Label", "text": "y"}, {"name": "Price", "text": "2"}]}])"},
        {"changes by the kind of entry, then by number",
         R"([{"repeat": "skins", "by": "price", "kinds": {"x": {}}, "copy": {"name": "A{n}"}},
             {"repeat": "skins", "by": "look", "kinds": {"skin_2": {"children": [{"name": "Buy"}]}},
              "each": {"2": {"children": [{"name": "Buy", "text": "{name}"}]}}, "copy": {"name": "B{n}"}}])",
         R"([{"name": "A1"}, {"name": "A2"}, {"name": "B1"},
             {"name": "B2", "children": [{"name": "Buy", "text": "Bob"}]}])"},
        {"a repeat in a copy, with its own number",
         R"([{"repeat": 2, "copy": {"name": "Row{n}", "children": [
               {"repeat": 2, "as": "m", "copy": {"name": "Cell{n}_{m}"}}]}}])",
         R"([{"name": "Row1", "children": [{"name": "Cell1_1"}, {"name": "Cell1_2"}]},
             {"name": "Row2", "children": [{"name": "Cell2_1"}, {"name": "Cell2_2"}]}])"},
        {"braces of the text's own, and none outside a copy",
         R"([{"text": "{n}"}, {"repeat": 1, "copy": {"text": "{ a } {} {n}"}}])",
         R"([{"text": "{n}"}, {"text": "{ a } {} 1"}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadError err;
        // A failed expansion gives null, which equals none of the expected lists and objects, so
        // the case fails and prints the error that the call has filled in by then.
        EXPECT_EQ(expand(c.in, &err), json::parse(c.out)) << err.text();
    }
}

// Pointers follow the source text, not the written-out copies: the bad "{nme}" is reported at
// /objects/0/copy/name, although two copies would hold it.
TEST(Repeat, FaultsArePointedAtInTheFilesOwnText) {
    struct Case {
        const char* in;
        const char* pointer;
        const char* message;
    };
    // Several rows sit just past a limit: 1001 copies against 1000, and a change to copy 3 of 2.
    // In the last row "Lock{n}" with n = 2 gives "Lock2", which is also written by hand, and the
    // pointer names the pattern key. Where "copy" is absent, the pointer names the key that was
    // expected.
    const Case cases[] = {
        {R"({"objects": [{"repeat": 2, "copy": {"name": "{nme}"}}]})", "/objects/0/copy/name",
         "no placeholder {nme} in this copy"},
        {R"({"objects": [{"repeat": "hats", "copy": {}}]})", "/objects/0/repeat",
         "no list 'hats' in the catalogue"},
        {R"({"objects": [{"repeat": "/boxes/1/rewards", "copy": {}}]})", "/objects/0/repeat",
         "no list '/boxes/1/rewards' in the catalogue"},
        {R"({"objects": [{"repeat": 1001, "copy": {}}]})", "/objects/0/repeat",
         "expected 0 to 1000 copies"},
        {R"({"objects": [{"repeat": 2, "copy": {}, "each": {"3": {}}}]})", "/objects/0/each/3",
         "no copy 3 (there are 2)"},
        {R"({"objects": [{"repeat": 2}]})", "/objects/0/copy", "expected what to repeat"},
        {R"({"objects": [{"repeat": 2, "by": "from", "kinds": {}, "copy": {}}]})", "/objects/0/by",
         "only copies of a catalogue list have kinds"},
        {R"({"objects": [{"repeat": 2, "copy": {}, "colums": 2}]})", "/objects/0/colums",
         "unknown key"},
        {R"({"c": {"Lock{n}": {"repeat": 2, "copy": "x"}, "Lock2": "y"}})", "/c/Lock{n}",
         "the key \"Lock2\" is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        LoadError err;
        // Each input is an object, so a null value can only be the helper's sign of failure.
        EXPECT_TRUE(expand(c.in, &err).is_null());
        EXPECT_EQ(err.file, "content/scenes/X.json");
        EXPECT_EQ(err.pointer, c.pointer);
        EXPECT_EQ(err.message, c.message);
    }
}

}  // namespace
