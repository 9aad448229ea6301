// The install's own id: a random 128-bit number, written as 32 hex digits, made on the first
// launch and kept in the progress store. Services that need to tell one player from another use
// it as the user id, never something the player can type (a name typed by someone else would
// otherwise sign them in as you).
#pragma once

#include <string>
#include <string_view>

namespace vox {

class ProgressStore;

// The progress store key it is kept under.
inline constexpr const char* kInstallIdKey = "installId";

// The stored id; made and stored first when there is none (or what is there is not one of ours).
std::string installId(ProgressStore& store);
// A fresh random 128-bit id, 32 hex digits (what installId() makes, and submission ids).
std::string randomHexId();
// Whether `id` has the form installId() makes.
bool isInstallId(std::string_view id);

}  // namespace vox
