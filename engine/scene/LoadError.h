// An error found in a content file: the file, the JSON pointer of the bad value, and what is wrong.
#pragma once

#include <string>

namespace vox {

struct LoadError {
    std::string file;     // as shown to people: "content/scenes/Game.json"
    std::string pointer;  // "/objects/3/components/0/jumpForce"; empty for whole-file errors
    std::string message;  // "expected a number"

    std::string text() const {
        return pointer.empty() ? file + ": " + message : file + ": " + pointer + ": " + message;
    }
};

}  // namespace vox
