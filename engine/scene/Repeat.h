// Repetition in scene and template files: one piece written once and placed many times.
//
// In a list (of objects, children, components, bindings), an entry
//   {"repeat": 21, "copy": {...}}                 gives 21 copies, numbered 1 … 21;
//   {"repeat": "skins", "copy": {...}}            gives one copy per entry of the catalogue's
//                                                 "skins" list (content/catalogue.json), or
//                                                 of a list inside it ("/boxes/0/rewards").
// In an object, a key holding such an entry gives one key per copy:
//   "Lock{n}": {"repeat": "skins", "copy": "@lock{n}"}   → "Lock1": "@lock1", … .
// In every string and key of a copy, "{n}" is the copy's number and "{field}" a field of its
// catalogue entry ("{name}", "{look}"), always as text; a string that is only "{=field}" is the
// field's value itself, so a number stays a number ("skin": "{=n}").
// Optional keys of the entry: "where" ({"from": "box"}: only the entries with these fields; the
// number stays the entry's own), "as" (the number's name instead of "n", for a repeat inside
// another), "grid" ({"columns": 7, "at": [x, y], "step": [dx, dy]}: the copies' positions, row
// after row), "by" and "kinds" ("by": "from", "kinds": {"free": {...}}: changes to every copy
// whose entry's "from" is "free") and "each" ({"7": {...}}: changes to copy 7). Changes are
// merged in as a template copy takes them: objects key by key, children by name (a new one is
// added last), components by type.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/JsonRead.h"
#include "engine/scene/LoadError.h"

namespace vox {

// The most copies one entry gives.
inline constexpr int kMaxRepeat = 1000;

// `doc` with every repeat entry written out; `catalogue` holds the lists a repeat may name (may
// be null: no lists). A document without repeats comes back as it is. A fault in a repeat is
// pointed at in `file`'s own text.
JsonDoc expandRepeats(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* catalogue,
                      const std::string& file);

}  // namespace vox
