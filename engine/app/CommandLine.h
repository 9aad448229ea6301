// The voxarcade command line: parsing argv against the option table and the help text.
#pragma once

#include <string>

#include "engine/core/Error.h"
#include "engine/runtime/Options.h"

namespace vox {

// Parses argv; false with `error` set (one line) on an unknown flag or a missing or bad value.
Status parseCommandLine(int argc, const char* const* argv, Options& out);
std::string usageText();

}  // namespace vox
