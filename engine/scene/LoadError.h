// An error found in a content file: the file, the JSON pointer of the bad value, and what is wrong.
// It is the engine's one error type (engine/core/Error.h), under the name the loaders know.
#pragma once

#include "engine/core/Error.h"

namespace vox {

using LoadError = Error;

}  // namespace vox
