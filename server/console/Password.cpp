// Argon2id hashing and verification of operator passwords.
#include "server/console/Password.h"

#include <sodium.h>

#include <mutex>

namespace voxserver::console {

namespace {

// Hashes and checks passwords with libsodium's Argon2id string functions, once the library is
// initialised and the password is within the length limit. Refusals come back as an empty string
// or false. For a name without an account, the same check runs against a throwaway hash.
bool sodiumReady() {
    // sodium_init returns 1 if it has already run, so just a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

std::string hashPassword(std::string_view password) {
    if (!sodiumReady() || password.size() > kMaxPasswordBytes) return {};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return out;
}

bool verifyPassword(std::string_view encoded, std::string_view password) {
    if (!sodiumReady() || password.size() > kMaxPasswordBytes) return false;
    // libsodium wants a terminated string of at most STRBYTES - 1 characters.
    if (encoded.empty() || encoded.size() >= crypto_pwhash_STRBYTES) return false;
    // libsodium's verification also accepts Argon2i strings; the prefix test limits this to
    // Argon2id.
    if (encoded.rfind("$argon2id$", 0) != 0) return false;
    std::string hash(encoded);
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void burnVerification(std::string_view password) {
    static std::once_flag once;
    static std::string dummy;
    // Concurrent first callers wait here until the hash is written; later calls just read it.
    std::call_once(once, [] { dummy = hashPassword("no operator has this password"); });
    (void)verifyPassword(dummy, password);
}

}  // namespace voxserver::console
