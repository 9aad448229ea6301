// Operator passwords: Argon2id through libsodium, stored as the self-describing encoded string
// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), so the cost can be raised later without
// breaking the hashes already stored.
#pragma once

#include <string>
#include <string_view>

namespace voxserver::console {

// The shortest password an operator may choose.
inline constexpr std::size_t kMinPasswordBytes = 10;
inline constexpr std::size_t kMaxPasswordBytes = 1024;

// The encoded Argon2id hash of `password` with a fresh random salt; empty if hashing failed
// (out of memory). The cost is libsodium's interactive level: about 64 MiB and a few tens of
// milliseconds, which a sign-in can afford and a guesser cannot.
std::string hashPassword(std::string_view password);

// True when `password` matches `encoded`; false for a wrong password and for a malformed hash.
bool verifyPassword(std::string_view encoded, std::string_view password);

// A dummy verification of the same cost, for a name that has no account, so that the time of an
// answer does not tell which operator names exist.
void burnVerification(std::string_view password);

}  // namespace voxserver::console
