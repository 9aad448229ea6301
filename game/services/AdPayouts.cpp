// Paying for watched adverts.
#include "game/services/AdPayouts.h"

#include <map>
#include <string>

namespace game {

namespace {
// Stand-in until the progress store is in.
std::map<std::string, int32_t, std::less<>>& values() {
    // Built on the first call, so it exists by the time anything uses it, whatever the order of
    // static initialization.
    static std::map<std::string, int32_t, std::less<>> v;
    return v;
}
void add(std::string_view key, int32_t fallback, int32_t amount) {
    // The fallback goes in only when the key is absent, so a first payment of 25 coins gives 125
    // and a second gives 150.
    auto [it, fresh] = values().try_emplace(std::string(key), fallback);
    it->second += amount;
}
}  // namespace

void AdPayouts::countView() {
    add("Ads", 0, 1);
}
void AdPayouts::payCoins(int32_t amount) {
    add("Coins", 100, amount);
}
void AdPayouts::payGems(int32_t amount) {
    add("Gems", 50, amount);
}

int32_t AdPayouts::readCounter(std::string_view key, int32_t fallback) {
    auto it = values().find(key);
    // A missing key gives the fallback without storing it, so a caller must pass the same starting
    // value that `add` uses to see the same balance.
    return it == values().end() ? fallback : it->second;
}

void AdPayouts::writeCounter(std::string_view key, int32_t value) {
    values()[std::string(key)] = value;
}

}  // namespace game
