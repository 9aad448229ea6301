// Checks for a file the program is asked to write (a screenshot, a recording of the mix): made
// before the run starts, so a path that cannot take the file fails at once instead of after a
// long run, and a device or a folder standing at the path is never written over.
#pragma once

#include <string>

namespace vox {

// Why `path` cannot take an output file ("is a folder, not a file", "is not a regular file",
// "the folder X does not exist"), or empty when it can: nothing stands there yet, or a regular
// file that will be replaced.
std::string outputFileProblem(const std::string& path);

}  // namespace vox
