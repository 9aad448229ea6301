// The small vocabulary the ad service and its listeners share: what went wrong, how a show ended,
// and the two kinds of advert.
#pragma once

namespace vox {

// Why a start-up, a load or a show failed. Listeners log these by name.
enum class AdError {
    NotInitialized,    // the service was never started, or its start-up failed
    InvalidArgument,   // an empty game id or placement
    UnknownPlacement,  // the placement is not one of the project's
    NotReady,          // show asked for with no advert loaded for the placement
    AlreadyShowing,    // another advert is on screen
    Internal,          // the advert itself would not play
};

// How a shown advert ended.
enum class AdCompletion { Completed, Skipped, Undetermined };

// Interstitials may be closed early without loss; rewarded adverts only pay when watched through.
enum class AdKind { Interstitial, Rewarded };

const char* adErrorName(AdError e);
const char* adCompletionName(AdCompletion c);

}  // namespace vox
