// Names of the ad service's error kinds and completion states, as listeners log them.
#include "engine/services/AdTypes.h"

namespace vox {

// Maps enumerators to fixed text through switches without a default, so a compiler that checks
// enum switches can warn about a missing case. The last enumerator of each breaks out to the final
// return, which also answers for a value outside the enum.
const char* adErrorName(AdError e) {
    switch (e) {
        case AdError::NotInitialized:
            return "NotInitialized";
        case AdError::InvalidArgument:
            return "InvalidArgument";
        case AdError::UnknownPlacement:
            return "UnknownPlacement";
        case AdError::NotReady:
            return "NotReady";
        case AdError::AlreadyShowing:
            return "AlreadyShowing";
        case AdError::Internal:
            break;
    }
    return "Internal";
}

const char* adCompletionName(AdCompletion c) {
    switch (c) {
        case AdCompletion::Completed:
            return "Completed";
        case AdCompletion::Skipped:
            return "Skipped";
        case AdCompletion::Undetermined:
            break;
    }
    return "Undetermined";
}

}  // namespace vox
